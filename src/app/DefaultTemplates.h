// The four page templates the program ships with, copied into the program directory
// when missing (never over the user's own).
#pragma once

#include <string>

namespace varave {

void InstallDefaultTemplates(const std::string &programDir);

} // namespace varave
