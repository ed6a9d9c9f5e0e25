// SPDX-License-Identifier: LGPL-3.0-or-later
#include "lunetta/propertybag.h"

#include "lunetta/error.h"

#include <QSettings>

namespace Lunetta {

PropertyBag::~PropertyBag() = default;

SettingsPropertyBag::SettingsPropertyBag(QSettings &settings, const QString &group)
    : m_settings(settings), m_group(group) {}

QString SettingsPropertyBag::keyFor(const QString &name) const {
    // Group "Pane" and name "BackColor" give the key "Pane/BackColor"; an empty group uses the
    // name as it stands.
    return m_group.isEmpty() ? name : m_group + QLatin1Char('/') + name;
}

QVariant SettingsPropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) {
    const QString key = keyFor(name);
    // The default is used only when the key is absent; a stored value comes back in the form the
    // store holds it.
    return m_settings.contains(key) ? m_settings.value(key) : defaultValue;
}

void SettingsPropertyBag::WriteProperty(const QString &name, const QVariant &value) {
    m_settings.setValue(keyFor(name), value);
}

void SettingsPropertyBag::Sync() {
    m_settings.sync();
    // Pending writes are flushed first, so a store that cannot be written surfaces here as error
    // 75.
    if (m_settings.status() == QSettings::AccessError)
        throw Error(75, QStringLiteral("Path/File access error"));
}

} // namespace Lunetta
