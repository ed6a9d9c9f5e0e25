// SPDX-License-Identifier: LGPL-3.0-or-later
#include "lunetta/error.h"

namespace Lunetta {

// what() gives the combined text, for example "Error 6: Overflow", while the number and the
// description are also kept apart for callers that report them separately.
Error::Error(int number, const QString &description)
    : std::runtime_error(QStringLiteral("Error %1: %2").arg(number).arg(description).toStdString()),
      m_number(number), m_description(description) {}

// Factories for the numbered errors the control throws; each one returns a fresh Error by value.
Error Error::invalidArgument() {
    return Error(5, QStringLiteral("Invalid procedure call or argument"));
}
Error Error::overflow() {
    return Error(6, QStringLiteral("Overflow"));
}
Error Error::typeMismatch() {
    return Error(13, QStringLiteral("Type mismatch"));
}
Error Error::objectNotSet() {
    return Error(91, QStringLiteral("Object variable or With block variable not set"));
}
Error Error::invalidPropertyValue() {
    return Error(380, QStringLiteral("Invalid property value"));
}

} // namespace Lunetta
