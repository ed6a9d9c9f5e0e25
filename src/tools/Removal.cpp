#include "tools/Removal.h"

#include <cerrno>
#include <unistd.h>

#include "core/Error.h"
#include "core/GeneratedNames.h"
#include "core/Paths.h"
#include "core/RootFolder.h"
#include "core/WorkList.h"
#include "run/Scanning.h"

namespace varave {

namespace {

void SetLineOnce(Host &host, int line, const std::string &text) {
    if (line == 1 && host.statusLine1() != text)
        host.setStatusLine1(text);
    if (line == 2 && host.statusLine2() != text)
        host.setStatusLine2(text);
}

// Deletes the entry when its name is that of a generated file (prefix and extension,
// see IsGeneratedName). Directories and read-only files are never deleted.
void RemoveIfGenerated(Engine &engine, const std::string &directory, const DirectoryEntry &entry) {
    if (entry.name.find('.') == std::string::npos ||
        (entry.attributes & (kAttrDirectory | kAttrReadOnly)) != 0 ||
        !IsAnyGeneratedName(engine.options, entry.name))
        return;
    engine.host.setRunLog(directory + entry.name);
    ::unlink((directory + entry.name).c_str()); // a file that cannot be deleted is skipped
}

void ShowError(Engine &engine, const Error &error) {
    engine.host.showError(error.number(), error.description());
}

} // namespace

void RemoveInDirectory(Engine &engine, const std::string &directory) {
    for (const auto &entry : ListEntries(directory)) {
        RemoveIfGenerated(engine, directory, entry);
        engine.host.yield();
        if (engine.run.CancelRequested)
            break;
    }
}

void RemoveGeneratedFiles(Engine &engine) {
    SetLineOnce(engine.host, 1, "Removing old files...");
    SetLineOnce(engine.host, 2, "Please Wait");
    const std::string list = engine.WorkFile(kDirsList);
    if (!FileExists(list))
        return;
    WorkListReader dirs(list);
    if (!dirs.ok()) {
        ShowError(engine, ErrorFromErrno(errno));
        return;
    }
    while (!engine.run.CancelRequested) {
        const auto line = dirs.ReadLine();
        if (!line || line->empty())
            break; // an empty line ends the list
        RemoveInDirectory(engine, WithTrailingSlash(*line));
        engine.host.yield();
    }
}

bool RemoveFilesTool(Engine &engine, const std::string &folder) {
    if (auto refusal = RootFolderProblem(folder)) {
        ShowError(engine, *refusal);
        return false;
    }
    if (!engine.host.confirmRemoval())
        return false;
    engine.run.CancelRequested = false;
    engine.host.yield();
    // Only the list written now may guide the removal: an older one is deleted first,
    // and a list that cannot be written stops the tool.
    DeleteFileIfExists(engine.WorkFile(kDirsList));
    std::optional<Error> failure;
    if (!WriteDirectoryList(engine, folder, true, &failure)) {
        ShowError(engine, failure.value_or(Error(kDeviceIoError)));
        return false;
    }
    if (engine.options.checked(CheckField::RemoveOld))
        RemoveGeneratedFiles(engine);
    return true;
}

} // namespace varave
