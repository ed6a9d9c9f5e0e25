// The per-user program directory ($XDG_DATA_HOME/varave, default
// ~/.local/share/varave): work files, templates and the help file.
#pragma once

#include <string>

namespace varave {

// The program directory, created when missing (without a trailing "/").
std::string ProgramDirectory();

// The user's home directory, the default folder.
std::string HomeDirectory();

} // namespace varave
