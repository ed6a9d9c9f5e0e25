// Conversions between the engine's byte strings and Qt's text. File names are byte
// strings on Linux; Qt decodes them the way it decodes every file name.
#pragma once

#include <QFile>
#include <QString>
#include <string>

namespace varave::ui {

inline QString ToQ(const std::string &bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

inline std::string FromQ(const QString &text) {
    return QFile::encodeName(text).toStdString();
}

} // namespace varave::ui
