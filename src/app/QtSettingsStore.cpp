#include "app/QtSettingsStore.h"

#include <QByteArray>
#include <QIODevice>
#include <QSettings>
#include <QStandardPaths>

#include <map>
#include <string_view>

namespace varave {

namespace {

// The settings file is INI text whose values are bytes. Values are read and written
// byte for byte: no text decoding, and a comma never splits a value into a list (as
// QSettings' own INI format would do with a hand-edited "a,b"). The escapes and
// quotes of files written by QSettings are still understood, so earlier files read
// as before.

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// A number of at most `maxDigits` digits from text[at]; the index after it.
std::size_t ReadCode(std::string_view text, std::size_t at, int base, int maxDigits,
                     std::string &out) {
    int code = 0, digits = 0;
    for (; digits < maxDigits && at < text.size(); ++digits, ++at) {
        const int digit = DigitValue(text[at], base);
        if (digit < 0)
            break;
        code = code * base + digit;
    }
    out.push_back(static_cast<char>(code & 0xFF));
    return at;
}

// The escape that starts with the backslash at text[at]; the index after it. An
// unknown escape keeps its backslash, so a hand-typed "C:\pics" stays as typed.
std::size_t Unescape(std::string_view text, std::size_t at, std::string &out) {
    if (at + 1 >= text.size()) {
        out.push_back('\\');
        return at + 1;
    }
    const char c = text[at + 1];
    switch (c) {
    case 'a':
        out.push_back('\a');
        return at + 2;
    case 'b':
        out.push_back('\b');
        return at + 2;
    case 'f':
        out.push_back('\f');
        return at + 2;
    case 'n':
        out.push_back('\n');
        return at + 2;
    case 'r':
        out.push_back('\r');
        return at + 2;
    case 't':
        out.push_back('\t');
        return at + 2;
    case 'v':
        out.push_back('\v');
        return at + 2;
    case '\\':
    case '"':
    case '\'':
    case '?':
        out.push_back(c);
        return at + 2;
    case 'x':
        if (at + 2 < text.size() && DigitValue(text[at + 2], 16) >= 0)
            return ReadCode(text, at + 2, 16, 2, out);
        break;
    default:
        if (DigitValue(c, 8) >= 0)
            return ReadCode(text, at + 1, 8, 3, out);
    }
    out.push_back('\\');
    out.push_back(c);
    return at + 2;
}

// The value written after "key=": blanks around it are dropped, double quotes enclose
// text kept with its blanks, backslash escapes stand for their byte, and "@@" at the
// start stands for "@".
std::string ParseValue(std::string_view raw) {
    raw = Trimmed(raw);
    std::string out;
    std::size_t at = 0;
    if (raw.starts_with("@@")) {
        out.push_back('@');
        at = 2;
    }
    while (at < raw.size()) {
        const char c = raw[at];
        if (c == '"')
            ++at;
        else if (c == '\\')
            at = Unescape(raw, at, out);
        else {
            out.push_back(c);
            ++at;
        }
    }
    return out;
}

std::string Escaped(std::string_view value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Blanks at either end would be trimmed away, and other INI readers split unquoted
// commas and semicolons: such values are quoted.
bool NeedsQuotes(std::string_view value) {
    return !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                              value.find_first_of(",;=") != std::string_view::npos);
}

std::string FormatValue(std::string_view value) {
    std::string out;
    if (value.starts_with('@')) {
        out = "@@";
        value.remove_prefix(1);
    }
    const std::string body = Escaped(value);
    return NeedsQuotes(value) ? out + "\"" + body + "\"" : out + body;
}

bool ReadIni(QIODevice &device, QSettings::SettingsMap &map) {
    const QByteArray bytes = device.readAll();
    std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (text.starts_with("\xEF\xBB\xBF")) // a byte order mark some editors put first
        text.remove_prefix(3);
    std::string section;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::string_view trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
            continue;
        if (trimmed.front() == '[') {
            const std::size_t close = trimmed.find(']');
            section = std::string(trimmed.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            if (section == "General")
                section.clear();
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string key(Trimmed(line.substr(0, equals)));
        if (key.empty())
            continue;
        const std::string value = ParseValue(line.substr(equals + 1));
        const std::string fullKey = section.empty() ? key : section + "/" + key;
        map.insert(QString::fromUtf8(fullKey.data(), qsizetype(fullKey.size())),
                   QByteArray(value.data(), qsizetype(value.size())));
    }
    return true;
}

bool WriteIni(QIODevice &device, const QSettings::SettingsMap &map) {
    // Section -> lines "key=value"; keys outside every section go to [General].
    std::map<std::string, std::string> sections;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const std::string fullKey = it.key().toStdString();
        const std::size_t slash = fullKey.find('/');
        const std::string section =
            slash == std::string::npos ? "General" : fullKey.substr(0, slash);
        const std::string key = slash == std::string::npos ? fullKey : fullKey.substr(slash + 1);
        const QByteArray value = it.value().toByteArray();
        sections[section] += key + "=" +
                             FormatValue(std::string_view(value.constData(),
                                                          static_cast<std::size_t>(value.size()))) +
                             "\n";
    }
    std::string text;
    for (const auto &[section, lines] : sections) {
        if (!text.empty())
            text += "\n";
        text += "[" + section + "]\n" + lines;
    }
    return device.write(text.data(), qint64(text.size())) == qint64(text.size());
}

QSettings::Format ByteIniFormat() {
    static const QSettings::Format format = QSettings::registerFormat("ini", ReadIni, WriteIni);
    return format;
}

QString Q(const std::string &text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString KeyPath(const std::string &section, const std::string &key) {
    return Q(section) + "/" + Q(key);
}

// $XDG_CONFIG_HOME (default ~/.config) + "/varave/varave.ini" for application
// "varave", looked up at every use: QSettings would keep the first folder it saw for
// the rest of the process.
QString SettingsFile(const std::string &application) {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + "/" + Q(application) + "/" + Q(application) + ".ini";
}

} // namespace

std::optional<std::string> QtSettingsStore::Read(const std::string &application,
                                                 const std::string &section,
                                                 const std::string &key) const {
    QSettings settings(SettingsFile(application), ByteIniFormat());
    const QString path = KeyPath(section, key);
    if (!settings.contains(path))
        return std::nullopt;
    const QByteArray value = settings.value(path).toByteArray();
    return std::string(value.constData(), static_cast<std::size_t>(value.size()));
}

bool QtSettingsStore::Write(const std::string &application, const std::string &section,
                            const std::string &key, const std::string &value) {
    QSettings settings(SettingsFile(application), ByteIniFormat());
    const QString path = KeyPath(section, key);
    const QByteArray bytes(value.data(), qsizetype(value.size()));
    // A value already stored as it stands is not written again: the window's opening and
    // closing store dozens of values that rarely change, and each write rewrites and
    // flushes the whole file to disk.
    if (settings.contains(path) && settings.value(path).toByteArray() == bytes)
        return settings.status() == QSettings::NoError;
    settings.setValue(path, bytes);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace varave
