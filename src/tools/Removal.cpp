#include "tools/Removal.h"

#include <cerrno>
#include <unistd.h>

#include "core/Error.h"
#include "core/Paths.h"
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

bool StartsWithIgnoringCase(const std::string &name, const std::string &prefix) {
    return name.size() >= prefix.size() &&
           ToLower(name.substr(0, prefix.size())) == ToLower(prefix);
}

// Deletes the file when its name begins with one of the generated-file prefixes;
// true when it was deleted. An empty prefix would match every name, so it never
// deletes anything.
bool RemoveIfGenerated(Engine &engine, const std::string &directory, const std::string &name) {
    static constexpr TextField kPrefixes[] = {TextField::Startname, TextField::ImagePage,
                                              TextField::VaravePage, TextField::MainName};
    for (TextField field : kPrefixes) {
        const std::string prefix = engine.Text(field);
        if (prefix.empty() || !StartsWithIgnoringCase(name, prefix))
            continue;
        engine.host.setRunLog(directory + name);
        if (::unlink((directory + name).c_str()) == 0) // a directory or a locked file is skipped
            return true;
    }
    return false;
}

} // namespace

int RemoveInDirectory(Engine &engine, const std::string &directory) {
    int removed = 0;
    for (const auto &entry : ListEntries(directory)) {
        if (entry.name.find('.') != std::string::npos &&
            RemoveIfGenerated(engine, directory, entry.name))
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
        const Error error = ErrorFromErrno(errno);
        engine.host.showError(error.number(), error.description());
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
    if (!engine.host.confirmRemoval())
        return std::nullopt;
    engine.run.CancelRequested = false;
    engine.host.yield();
    WriteDirectoryList(engine, folder, true);
    if (engine.options.checked(CheckField::RemoveOld))
        return RemoveGeneratedFiles(engine);
    return RemovalCount{};
}

} // namespace varave
