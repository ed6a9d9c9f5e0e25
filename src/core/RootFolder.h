// The folder a gallery run or a site tool works on, checked before anything is
// written for it.
#pragma once

#include <optional>
#include <string>

#include "core/Error.h"

namespace varave {

// Why `folder` cannot be the root of a run or a site tool, or nothing when it can.
// Refused are an empty folder (no folder selected: it must never become "/") and a
// path holding a carriage return or line feed in its own name or in a parent's,
// which cannot stand on one line of dirs.txt: read back, such a line would name other
// folders and the removal would delete files in them.
std::optional<Error> RootFolderProblem(const std::string &folder);

} // namespace varave
