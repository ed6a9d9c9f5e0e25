#include "app/QtSettingsStore.h"

#include <QSettings>
#include <QStringList>

namespace varave {

namespace {

QString Q(const std::string &text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string S(const QString &text) {
    return text.toUtf8().toStdString();
}

QString KeyPath(const std::string &section, const std::string &key) {
    return Q(section) + "/" + Q(key);
}

} // namespace

std::optional<std::string> QtSettingsStore::Read(const std::string &application,
                                                 const std::string &section,
                                                 const std::string &key) const {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, Q(application), Q(application));
    const QString path = KeyPath(section, key);
    if (!settings.contains(path))
        return std::nullopt;
    const QVariant value = settings.value(path);
    // A hand-edited value with unquoted commas reads back as a list: join it again.
    if (value.typeId() == QMetaType::QStringList)
        return S(value.toStringList().join(", "));
    return S(value.toString());
}

bool QtSettingsStore::Write(const std::string &application, const std::string &section,
                            const std::string &key, const std::string &value) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, Q(application), Q(application));
    settings.setValue(KeyPath(section, key), Q(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace varave
