// Lunetta — a scrollable canvas widget for Qt 6.
// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include "lunetta/lunetta_global.h"

#include <QString>
#include <QVariant>

class QSettings;

namespace Lunetta {

// The store a host gives a control to save and load its properties: one value per key.
class LUNETTA_EXPORT PropertyBag {
  public:
    virtual ~PropertyBag();

    // The value saved under `name`, or `defaultValue` when the key is missing.
    virtual QVariant ReadProperty(const QString &name, const QVariant &defaultValue) = 0;
    virtual void WriteProperty(const QString &name, const QVariant &value) = 0;
};

// A property bag kept in a QSettings store, optionally under a group (one per control).
class LUNETTA_EXPORT SettingsPropertyBag : public PropertyBag {
  public:
    explicit SettingsPropertyBag(QSettings &settings, const QString &group = QString());

    QVariant ReadProperty(const QString &name, const QVariant &defaultValue) override;
    void WriteProperty(const QString &name, const QVariant &value) override;

    // Writes pending values to disk; throws Error 75 "Path/File access error" when the
    // store cannot be written, so a failed save is never taken for a successful one.
    void Sync();

  private:
    QString keyFor(const QString &name) const;

    QSettings &m_settings;
    QString m_group;
};

} // namespace Lunetta
