// Removal of the files earlier runs generated, recognised by their name prefixes.
#pragma once

#include <string>

#include "core/Engine.h"

namespace varave {

// Removes generated files in every directory listed in dirs.txt.
void RemoveGeneratedFiles(Engine &engine);

// Removes generated files directly inside one directory (ending in "/").
void RemoveInDirectory(Engine &engine, const std::string &directory);

// The "Remove Files" tool: after confirmation, lists `folder` and all of its
// sub-directories in dirs.txt and, when RemoveOld is ticked, removes their generated
// files. False when the user declined.
bool RemoveFilesTool(Engine &engine, const std::string &folder);

} // namespace varave
