/*
 * Makes arbitrary bytes printable on a terminal and measures and cuts UTF-8 text by columns.
 * EscapeForTerminal copies valid UTF-8 sequences and printable ASCII, and turns every other byte
 * into a \xHH escape. DisplayWidth and FitToWidth count one column per character start and cut
 * only at a character start.
 */
#include "cli/TerminalText.h"

#include <cstdio>

namespace varave {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence starting at `at`, or 0 when it is not valid
// (a stray continuation byte, an overlong or truncated sequence, a surrogate).
std::size_t Utf8SequenceLength(const std::string &text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned codePoint = 0;
    // Leads 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, and
    // leads above 0xF4 because they would go past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte))
            return 0;
        codePoint = codePoint << 6 | (byte & 0x3F);
    }
    const bool overlong =
        (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // U+0080..U+009F, encoded as C2 80..C2 9F, are rejected, so their bytes are escaped one at a
    // time like the C0 controls.
    const bool c1Control = codePoint >= 0x80 && codePoint <= 0x9F;
    if (overlong || surrogate || codePoint > 0x10FFFF || c1Control)
        return 0;
    return length;
}

void AppendEscaped(std::string &out, unsigned char byte) {
    char escaped[5];
    // "\x1B" is four characters plus the terminating NUL, which exactly fills the five-byte
    // buffer.
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
}

} // namespace

std::string EscapeForTerminal(const std::string &text, LineBreaks breaks) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n' && breaks == LineBreaks::Keep) {
            out += '\n';
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendEscaped(out, byte);
            ++i;
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
        } else if (const std::size_t length = Utf8SequenceLength(text, i)) {
            out.append(text, i, length);
            i += length;
        } else {
            AppendEscaped(out, byte);
            ++i;
        }
    }
    return out;
}

std::size_t DisplayWidth(const std::string &text) {
    // Every character counts as one column, including wide ones; escapes count one column per byte
    // because they are plain ASCII.
    std::size_t columns = 0;
    for (char c : text)
        if (!IsContinuation(static_cast<unsigned char>(c)))
            ++columns;
    return columns;
}

std::string FitToWidth(const std::string &text, std::size_t columns) {
    std::size_t counted = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i])))
            continue;
        // The text is cut just before the character that would be number columns+1, so a
        // multi-byte sequence is never split.
        if (counted == columns)
            return text.substr(0, i);
        ++counted;
    }
    return text;
}

} // namespace varave
