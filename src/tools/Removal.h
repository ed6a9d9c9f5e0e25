// Removal of the files earlier runs generated, recognised by their names: a
// generated-file prefix and the extension that kind of file is written with.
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
// number of files deleted. Read-only files (owner write bit clear) and directories are
// kept.
int RemoveInDirectory(Engine &engine, const std::string &directory);

// The "Remove Files" tool: after confirmation, lists `folder` and all of its
// sub-directories in dirs.txt and, when RemoveOld is ticked, removes their generated
// files. A folder RootFolderProblem refuses gets an error box before anything is asked
// or written; a dirs.txt that cannot be written gets an error box and nothing is
// removed. Nothing when the folder was refused, the user declined or dirs.txt could not
// be written (the tool then ends as cancelled). The confirmation's example lines are
// GeneratedNameExamples.
std::optional<RemovalCount> RemoveFilesTool(Engine &engine, const std::string &folder);

} // namespace varave
