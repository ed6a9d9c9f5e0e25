// Text bound for a terminal: names from the file system may hold bytes that a
// terminal would obey (escape sequences, carriage returns) instead of showing.
#pragma once

#include <cstddef>
#include <string>

namespace varave {

enum class LineBreaks { Escape, Keep };

// The text with every byte that is not printable UTF-8 text shown as "\xNN": control
// bytes (also DEL and the C1 controls U+0080 to U+009F) and bytes of invalid UTF-8.
// Line feeds stay when `breaks` is Keep (messages of several lines).
std::string EscapeForTerminal(const std::string &text, LineBreaks breaks = LineBreaks::Escape);

// Number of terminal columns the text takes, counting one per character (UTF-8).
std::size_t DisplayWidth(const std::string &text);

// The text cut to at most `columns` characters, never inside a UTF-8 sequence.
std::string FitToWidth(const std::string &text, std::size_t columns);

} // namespace varave
