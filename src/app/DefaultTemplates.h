// The four page templates the program ships with (kept as files under
// data/templates), copied into the program directory when missing, never over a file
// that is already there.
#pragma once

#include <string>
#include <string_view>

namespace varave {

// Writes each shipped template that the program directory lacks, with CR LF line
// ends. A name that exists in any form (a file, a directory, a link, even a dangling
// one) is left alone; a copy that cannot be written completely is not left behind.
void InstallDefaultTemplates(const std::string &programDir);

// The shipped text of a template ("header.html", ...) with CR LF line ends, or empty
// for a name that is not shipped.
std::string ShippedTemplate(std::string_view fileName);

} // namespace varave
