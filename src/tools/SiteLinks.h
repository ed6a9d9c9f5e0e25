// Relative links of the site tools: a path below the root without the root's text.
#pragma once

#include <string>

namespace varave {

// The path without the root text at its start. The root is removed once, and only
// from the start, so a folder that repeats the root's text further down keeps it; a
// path that does not start with the root keeps all its text.
std::string WithoutLeadingRoot(const std::string &path, const std::string &root);

} // namespace varave
