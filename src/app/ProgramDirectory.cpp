/*
 * Finds the home directory from HOME, then the password entry, then "/". The program directory is
 * built from an absolute XDG_DATA_HOME or ~/.local/share and created with errors ignored.
 */
#include "app/ProgramDirectory.h"

#include <cstdlib>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

namespace varave {

std::string HomeDirectory() {
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

std::string ProgramDirectory() {
    std::string base;
    if (const char *data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        base = data;
    else
        base = HomeDirectory() + "/.local/share";
    const std::string dir = base + "/varave";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

} // namespace varave
