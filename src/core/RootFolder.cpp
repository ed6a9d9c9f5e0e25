/*
 * Refuses an empty folder with kPathNotFound, and a path holding CR or LF (the work-list test)
 * with kBadFileName; any other folder passes.
 */
#include "core/RootFolder.h"

#include "core/WorkList.h"

namespace varave {

std::optional<Error> RootFolderProblem(const std::string &folder) {
    if (folder.empty())
        return Error(kPathNotFound, "No folder is selected. Choose the folder to work on first.");
    if (!FitsOnOneLine(folder))
        return Error(kBadFileName,
                     "The folder's path holds a line break, in its own name or in the name of a "
                     "folder above it. Rename that folder and try again; nothing was changed.");
    return std::nullopt;
}

} // namespace varave
