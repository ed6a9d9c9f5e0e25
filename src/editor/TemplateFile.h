// Template files as bytes: read whole, and saved through a temporary file in the same
// folder that is renamed over the template, so a failed save never leaves half a file.
#pragma once

#include <string>

namespace varave {

// The file's bytes. Throws Error 53 for a missing file, 70 when it may not be read,
// 75 for a directory or another non-regular file, and the matching error otherwise.
std::string ReadTemplateFile(const std::string &path);

// Replaces the file at `path` by `bytes`. A symbolic link at `path` is replaced by a
// regular file (its target is left alone). A regular file whose owner write bit is
// clear is refused with Error 70. Throws Error 52 for an empty path, 76 when the
// folder is missing, 61 when the disk is full, and the matching error otherwise; the
// old file is then untouched and no temporary file is left behind.
void SaveTemplateFile(const std::string &path, const std::string &bytes);

} // namespace varave
