// Lunetta — a scrollable canvas widget for Qt 6.
// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include "lunetta/lunetta_global.h"

#include <QString>
#include <stdexcept>

namespace Lunetta {

// A failure raised to the caller: a number and a description, as the host reports them.
class LUNETTA_EXPORT Error : public std::runtime_error {
  public:
    Error(int number, const QString &description);

    int number() const noexcept { return m_number; }
    QString description() const { return m_description; }

    static Error invalidArgument();      // 5 "Invalid procedure call or argument"
    static Error overflow();             // 6 "Overflow"
    static Error typeMismatch();         // 13 "Type mismatch"
    static Error objectNotSet();         // 91 "Object variable or With block variable not set"
    static Error invalidPropertyValue(); // 380 "Invalid property value"

  private:
    int m_number;
    QString m_description;
};

} // namespace Lunetta
