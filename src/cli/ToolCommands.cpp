/*
 * Parses the arguments of the index, dirmap and badimages commands into a ToolCommand, then runs
 * the chosen tool against the saved gallery options and turns its outcome into an exit status.
 * Execute loads the stored options, applies every --set pair, checks the directory and records it
 * as LastDir. It then installs the default templates and starts the imaging library before it
 * builds the Engine and dispatches. Index wizard flags are kept as closures and only run on top of
 * InitialIndexSettings, so they win over the stored options and over --set. A UsageError thrown
 * while parsing or applying settings reaches RunToolCommand, which prints it with kToolUsage and
 * gives exit status 2.
 */
#include "cli/ToolCommands.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "app/DefaultTemplates.h"
#include "app/GalleryOptions.h"
#include "app/ProgramDirectory.h"
#include "app/QtSettingsStore.h"
#include "cli/CliHost.h"
#include "cli/CommandLine.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "core/WorkList.h"
#include "imaging/ImagingLibrary.h"
#include "tools/BadImageFinder.h"
#include "tools/DirectoryMap.h"
#include "tools/IndexFiles.h"

namespace varave {

namespace {

// Printed only by RunToolCommand, after the message of a UsageError.
const char *const kToolUsage =
    "  varave-cli index ROOT [--set KEY=VALUE]... [--table|--no-table] [--suffix S]\n"
    "                        [--prefix P] [--columns N] [--per-page N]\n"
    "                        [--dir-names|--no-dir-names] [--title T] [--nav|--no-nav]\n"
    "                        [--link-page NAME] [--overwrite ask|all|none]\n"
    "  varave-cli dirmap ROOT [-o FILE] [--set KEY=VALUE]... [--overwrite ask|all|none]\n"
    "  varave-cli badimages DIR [--delete]\n";

// One wizard flag, applied to the fields in the order given (after every --set).
using FieldChange = std::function<void(IndexSettings &)>;

// Filled by ParseOption. Output is set only by -o for dirmap, remove only by --delete for
// badimages, and indexChanges only for index. Settings keeps the --set pairs in the order they
// were given.
struct ToolCommand {
    std::string name, directory, output;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<FieldChange> indexChanges;
    OverwritePolicy overwrite = OverwritePolicy::Ask;
    bool remove = false;
};

// The flag is bound before NextValue moves i, so the message names the flag and not its value. The
// value stays text, and SetIndexColumns or SetIndexPerPage converts it when the change runs.
std::string NumberValue(const std::vector<std::string> &args, std::size_t &i) {
    const std::string &flag = args[i];
    const std::string value = NextValue(args, i);
    if (!IsNumeric(value))
        throw UsageError(flag + " takes a number, not \"" + value + "\"");
    return value;
}

// The flags of the wizard's fields; false when the argument is none of them.
bool ParseIndexFlag(ToolCommand &command, const std::vector<std::string> &args, std::size_t &i) {
    const std::string &arg = args[i];
    // Changes run later in the order they were parsed, so the last flag wins. For example,
    // "--table --no-table" leaves table false.
    auto set = [&](FieldChange change) { command.indexChanges.push_back(std::move(change)); };
    // Each paired flag captures at parse time whether the positive form was given.
    if (arg == "--table" || arg == "--no-table") {
        set([on = arg == "--table"](IndexSettings &s) { s.table = on; });
    } else if (arg == "--dir-names" || arg == "--no-dir-names") {
        set([on = arg == "--dir-names"](IndexSettings &s) { s.directoryNames = on; });
    } else if (arg == "--nav" || arg == "--no-nav") {
        set([on = arg == "--nav"](IndexSettings &s) { s.navigation = on; });
    } else if (arg == "--suffix") {
        set([v = NextValue(args, i)](IndexSettings &s) { s.suffix = v; });
    } else if (arg == "--prefix") {
        set([v = NextValue(args, i)](IndexSettings &s) { s.prefix = v; });
    } else if (arg == "--title") {
        set([v = NextValue(args, i)](IndexSettings &s) { s.title = v; });
    } else if (arg == "--link-page") {
        set([v = NextValue(args, i)](IndexSettings &s) { s.linkPage = v; });
    } else if (arg == "--columns") {
        set([v = NumberValue(args, i)](IndexSettings &s) { SetIndexColumns(s, v); });
    } else if (arg == "--per-page") {
        set([v = NumberValue(args, i)](IndexSettings &s) { SetIndexPerPage(s, v); });
    } else {
        // A false result lets ParseOption report the argument as an unknown option.
        return false;
    }
    return true;
}

void ParseOption(ToolCommand &command, const std::vector<std::string> &args, std::size_t &i) {
    const std::string &arg = args[i];
    const bool isIndex = command.name == "index", isMap = command.name == "dirmap";
    if ((isIndex || isMap) && arg == "--set") {
        const std::string pair = NextValue(args, i);
        const auto eq = pair.find('=');
        // The first '=' splits the pair, and the value may be empty or hold more '='. For example,
        // "Title=a=b" gives ("Title", "a=b"). An empty key such as "=5" is refused.
        if (eq == std::string::npos || eq == 0)
            throw UsageError("--set takes KEY=VALUE, not \"" + pair + "\"");
        command.settings.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    } else if ((isIndex || isMap) && arg == "--overwrite") {
        command.overwrite = ParseOverwrite(NextValue(args, i));
    } else if (isMap && arg == "-o") {
        command.output = NextValue(args, i);
        if (command.output.empty())
            throw UsageError("-o needs a file name");
    } else if (command.name == "badimages" && arg == "--delete") {
        command.remove = true;
    } else if (!(isIndex && ParseIndexFlag(command, args, i))) {
        throw UsageError("unknown option \"" + arg + "\" for " + command.name);
    }
}

ToolCommand ParseToolCommand(const std::vector<std::string> &args) {
    ToolCommand command;
    // args[0] is the command name. main calls RunToolCommand only after IsToolCommand has accepted
    // it.
    command.name = args[0];
    command.directory = ReadArguments(args, [&](std::size_t &i) { ParseOption(command, args, i); });
    return command;
}

// Pairs are applied in order, and the first bad key or value stops the loop. Both exception kinds
// become a UsageError, so the command ends with exit status 2 and the usage text.
void ApplySettings(GalleryOptions &options, const ToolCommand &command) {
    for (const auto &[key, value] : command.settings) {
        try {
            options.SetByKey(key, value);
        } catch (const std::invalid_argument &e) {
            throw UsageError(std::string("--set: ") + e.what());
        } catch (const Error &e) {
            throw UsageError("--set: " + e.description());
        }
    }
}

void DeleteWorkLists(const std::string &programDir) {
    for (const char *name : {kDirsList, kFilesList})
        DeleteFileIfExists(programDir + "/" + name);
}

// The host's pending output is flushed first, so "Cancelled." is the last line written to stderr.
int Cancelled(CliHost &host) {
    host.Flush();
    std::fputs("Cancelled.\n", stderr);
    return kExitCancelled;
}

// A bad root gives exit status 3 even when a cancel was requested. Otherwise the engine's cancel
// flag alone picks 1 or 0.
int CreateIndex(Engine &engine, CliHost &host, const ToolCommand &command) {
    IndexSettings settings = InitialIndexSettings(engine.options);
    for (const auto &change : command.indexChanges)
        change(settings);
    if (CreateIndexFiles(engine, settings).badRoot)
        return kExitNoDirectory;
    return engine.run.CancelRequested ? Cancelled(host) : kExitOk;
}

int CreateMap(Engine &engine, CliHost &host, const ToolCommand &command) {
    DirectoryMapSettings settings = InitialDirectoryMapSettings(engine.options);
    // A relative -o is resolved against the working directory and normalized. For example,
    // "out/../map.html" run in /home/u becomes /home/u/map.html.
    if (!command.output.empty())
        settings.output = std::filesystem::absolute(command.output).lexically_normal().string();
    switch (CreateDirectoryMap(engine, settings)) {
    case MapOutcome::Written:
        host.showInfo(settings.output);
        return kExitOk;
    // Refused means the existing file was kept, which still ends with exit status 0 unless a
    // cancel was requested meanwhile.
    case MapOutcome::Refused:
        host.Flush();
        std::fprintf(stderr, "%s exists and was not overwritten.\n", settings.output.c_str());
        return engine.run.CancelRequested ? Cancelled(host) : kExitOk;
    case MapOutcome::Cancelled:
        return Cancelled(host);
    case MapOutcome::BadRoot:
        return kExitNoDirectory;
    // Failed leaves the switch and reaches the write-failure message below, giving exit status 4.
    case MapOutcome::Failed:
        break;
    }
    host.Flush();
    std::fprintf(stderr, "varave-cli: could not write \"%s\"\n", settings.output.c_str());
    return kExitNotWritten;
}

int FindBad(Engine &engine, CliHost &host, const ToolCommand &command) {
    BadImageSettings settings = InitialBadImageSettings(engine.options);
    // Renaming is the default, and --delete switches to deleting.
    settings.action = command.remove ? BadImageAction::Delete : BadImageAction::Rename;
    const BadImageSearch search = FindBadImages(engine, settings);
    if (search.badRoot)
        return kExitNoDirectory;
    return search.cancelled ? Cancelled(host) : kExitOk;
}

int Execute(const ToolCommand &command, void (*installSignalHandlers)()) {
    QtSettingsStore store;
    const std::string programDir = ProgramDirectory();
    GalleryOptions options(programDir, HomeDirectory());
    CliHost host(command.overwrite, false);
    // A load error is shown but not fatal; the command goes on with the options as Load left them.
    if (auto error = options.Load(store, kApplicationName))
        host.showError(error->number(), error->description());
    // Settings are applied before the directory check, so a bad --set is a usage error even when
    // the directory is missing.
    ApplySettings(options, command);
    if (!DirectoryExists(command.directory)) {
        std::fprintf(stderr, "varave-cli: \"%s\" is not a directory\n", command.directory.c_str());
        return kExitNoDirectory;
    }
    options.SetText(TextField::LastDir, SelectedFolder(command.directory));

    // Templates and the imaging library are only set up once the directory has passed the check.
    InstallDefaultTemplates(programDir);
    ImagingLibrary::Initialize(kApplicationName);
    Engine engine(host, options, programDir);
    // Signal handlers are installed last, once onCancel can set the engine's cancel flag.
    host.onCancel = [&engine] { engine.run.CancelRequested = true; };
    installSignalHandlers();

    int status = kExitOk;
    // Any name other than index or dirmap falls through to badimages, since IsToolCommand admits
    // only these three.
    if (command.name == "index")
        status = CreateIndex(engine, host, command);
    else if (command.name == "dirmap")
        status = CreateMap(engine, host, command);
    else
        status = FindBad(engine, host, command);
    // Runs after every tool outcome that returns, cancelled ones included.
    DeleteWorkLists(programDir);
    host.Flush();
    return status;
}

} // namespace

bool IsToolCommand(const std::string &name) {
    return name == "index" || name == "dirmap" || name == "badimages";
}

// Only UsageError is caught here; any other exception leaves through the caller.
int RunToolCommand(const std::vector<std::string> &args, void (*installSignalHandlers)()) {
    try {
        return Execute(ParseToolCommand(args), installSignalHandlers);
    } catch (const UsageError &e) {
        std::fprintf(stderr, "varave-cli: %s\nUsage:\n%s", e.what(), kToolUsage);
        return kExitUsage;
    }
}

} // namespace varave
