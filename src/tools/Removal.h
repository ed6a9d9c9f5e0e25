// Removal of the files earlier runs generated, recognised by their name prefixes.
#pragma once

#include <optional>
#include <string>

#include "core/Engine.h"

namespace varave {

// What a removal deleted: the files, and the folders that held at least one of them.
struct RemovalCount {
    int files = 0;
    int folders = 0;
};

// Removes generated files in every directory listed in dirs.txt.
RemovalCount RemoveGeneratedFiles(Engine &engine);

// Removes generated files directly inside one directory (ending in "/"); gives the
// number of files deleted.
int RemoveInDirectory(Engine &engine, const std::string &directory);

// The "Remove Files" tool: after confirmation, lists `folder` and all of its
// sub-directories in dirs.txt and, when RemoveOld is ticked, removes their generated
// files. Nothing when the user declined.
std::optional<RemovalCount> RemoveFilesTool(Engine &engine, const std::string &folder);

} // namespace varave
