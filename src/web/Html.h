// Escaping of names taken from the file system, so that no file name can break or
// inject markup. Ordinary names pass unchanged.
#pragma once

#include <string>

namespace varave {

// For HREF and SRC values: % " # ? < > & \ and control bytes are percent-encoded
// (browsers read a backslash as "/").
std::string UrlValue(const std::string &name);

// For page text: & < > " become entities.
std::string PageText(const std::string &name);

} // namespace varave
