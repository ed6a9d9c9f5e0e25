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
// see IsGeneratedName); true when it was deleted. Directories and read-only files are
// never deleted.
bool RemoveIfGenerated(Engine &engine, const std::string &directory, const DirectoryEntry &entry) {
    if (entry.name.find('.') == std::string::npos ||
        (entry.attributes & (kAttrDirectory | kAttrReadOnly)) != 0 ||
        !IsAnyGeneratedName(engine.options, entry.name))
        return false;
    engine.host.setRunLog(directory + entry.name);
    // a file that cannot be deleted is skipped
    return ::unlink((directory + entry.name).c_str()) == 0;
}

void ShowError(Engine &engine, const Error &error) {
    engine.host.showError(error.number(), error.description());
}

} // namespace

int RemoveInDirectory(Engine &engine, const std::string &directory) {
    int removed = 0;
    for (const auto &entry : ListEntries(directory)) {
        if (RemoveIfGenerated(engine, directory, entry))
            ++removed;
        engine.host.yield();
        if (engine.run.CancelRequested)
            break;
    }
    return removed;
}

RemovalCount RemoveGeneratedFiles(Engine &engine) {
    RemovalCount count;
    SetLineOnce(engine.host, 1, "Removing old files...");
    SetLineOnce(engine.host, 2, "Please Wait");
    const std::string list = engine.WorkFile(kDirsList);
    if (!FileExists(list))
        return count;
    WorkListReader dirs(list);
    if (!dirs.ok()) {
        ShowError(engine, ErrorFromErrno(errno));
        return count;
    }
    while (!engine.run.CancelRequested) {
        const auto line = dirs.ReadLine();
        if (!line || line->empty())
            break; // an empty line ends the list
        const int removed = RemoveInDirectory(engine, WithTrailingSlash(*line));
        count.files += removed;
        count.folders += removed > 0 ? 1 : 0;
        engine.host.yield();
    }
    return count;
}

std::optional<RemovalCount> RemoveFilesTool(Engine &engine, const std::string &folder) {
    if (auto refusal = RootFolderProblem(folder)) {
        ShowError(engine, *refusal);
        return std::nullopt;
    }
    if (!engine.host.confirmRemoval())
        return std::nullopt;
    engine.run.CancelRequested = false;
    engine.host.yield();
    // Only the list written now may guide the removal: an older one is deleted first,
    // and a list that cannot be written stops the tool.
    DeleteFileIfExists(engine.WorkFile(kDirsList));
    std::optional<Error> failure;
    if (!WriteDirectoryList(engine, folder, true, &failure)) {
        // Nothing can be removed without the list: the tool ends as a cancelled one.
        ShowError(engine, failure.value_or(Error(kDeviceIoError)));
        engine.run.CancelRequested = true;
        return std::nullopt;
    }
    if (engine.options.checked(CheckField::RemoveOld))
        return RemoveGeneratedFiles(engine);
    return RemovalCount{};
}

} // namespace varave
