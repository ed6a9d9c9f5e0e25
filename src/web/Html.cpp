/*
 * Escapes file-system names byte by byte for two places in a page. UrlValue percent-encodes a
 * fixed set of bytes as %XX with upper-case hex, and PageText replaces four markup characters with
 * entities.
 */
#include "web/Html.h"

#include <cstdio>

namespace varave {

std::string UrlValue(const std::string &name) {
    std::string out;
    out.reserve(name.size());
    // Bytes at 0x80 and above pass unchanged, so multi-byte names keep their bytes. For example,
    // "a#b" becomes "a%23b".
    for (unsigned char c : name) {
        const bool encode = c < 0x20 || c == 0x7F || c == '%' || c == '"' || c == '#' || c == '?' ||
                            c == '<' || c == '>' || c == '&' || c == '\\';
        if (!encode) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        char hex[4];
        // hex holds '%', two digits and the terminator.
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        out += hex;
    }
    return out;
}

std::string PageText(const std::string &name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

} // namespace varave
