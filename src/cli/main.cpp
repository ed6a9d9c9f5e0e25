// varave-cli: the gallery run and the site tools from a terminal.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DefaultTemplates.h"
#include "app/GalleryOptions.h"
#include "app/ProgramDirectory.h"
#include "app/QtSettingsStore.h"
#include "cli/CliHost.h"
#include "cli/ToolCommands.h"
#include "core/Paths.h"
#include "core/WorkList.h"
#include "imaging/ImagingLibrary.h"
#include "run/RunDriver.h"
#include "run/ThumbnailMaker.h"
#include "tools/Removal.h"

namespace varave {
namespace {

constexpr int kExitOk = 0, kExitCancelled = 1, kExitUsage = 2, kExitNoDirectory = 3;

const char *const kUsage =
    "Usage:\n"
    "  varave-cli run DIR [--set KEY=VALUE]... [--quality 100|75|50|25] [--no-subdirs]\n"
    "                     [--overwrite ask|all|none] [--yes]\n"
    "  varave-cli remove DIR [--set KEY=VALUE]... [--yes]\n"
    "  varave-cli --help | --version\n"
    "\n"
    "run      makes the thumbnails and web pages of DIR and its sub-directories\n"
    "remove   removes the files earlier runs generated in DIR and its sub-directories\n"
    "         (only when the option RemoveOld is ticked)\n"
    "\n"
    "--set KEY=VALUE   overrides one option for this command (KEY as in the settings\n"
    "                  store: Header, Width, TPerpage, Row, Col, RemoveOld, opt0..opt16, ...)\n"
    "--quality Q       JPG quality, 100, 75 (default), 50 or 25\n"
    "--no-subdirs      leaves out the sub-directories of DIR\n"
    "--overwrite M     ask (default), all (yes to all) or none (no to all)\n"
    "--yes             confirms the removal of previously generated files\n"
    "\n"
    "Exit status: 0 done, 1 cancelled, 2 usage error, 3 DIR is not a directory.\n";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Command {
    std::string name, directory;
    std::vector<std::pair<std::string, std::string>> settings;
    std::optional<std::string> quality;
    bool noSubdirs = false, yes = false;
    OverwritePolicy overwrite = OverwritePolicy::Ask;
};

std::string NextValue(const std::vector<std::string> &args, std::size_t &i) {
    if (i + 1 >= args.size())
        throw UsageError(args[i] + " needs a value");
    return args[++i];
}

OverwritePolicy ParseOverwrite(const std::string &value) {
    if (value == "ask")
        return OverwritePolicy::Ask;
    if (value == "all")
        return OverwritePolicy::All;
    if (value == "none")
        return OverwritePolicy::None;
    throw UsageError("--overwrite takes ask, all or none, not \"" + value + "\"");
}

void ParseOption(Command &command, const std::vector<std::string> &args, std::size_t &i) {
    const std::string &arg = args[i];
    const bool isRun = command.name == "run";
    if (arg == "--set") {
        const std::string pair = NextValue(args, i);
        const auto eq = pair.find('=');
        if (eq == std::string::npos || eq == 0)
            throw UsageError("--set takes KEY=VALUE, not \"" + pair + "\"");
        command.settings.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    } else if (arg == "--yes") {
        command.yes = true;
    } else if (isRun && arg == "--quality") {
        command.quality = NextValue(args, i);
        const std::string &q = *command.quality;
        if (q != "100" && q != "75" && q != "50" && q != "25")
            throw UsageError("--quality takes 100, 75, 50 or 25, not \"" + q + "\"");
    } else if (isRun && arg == "--no-subdirs") {
        command.noSubdirs = true;
    } else if (isRun && arg == "--overwrite") {
        command.overwrite = ParseOverwrite(NextValue(args, i));
    } else {
        throw UsageError("unknown option \"" + arg + "\" for " + command.name);
    }
}

Command ParseCommand(const std::vector<std::string> &args) {
    Command command;
    command.name = args[0];
    if (command.name != "run" && command.name != "remove") {
        if (command.name == "index" || command.name == "dirmap" || command.name == "badimages")
            throw UsageError("the " + command.name + " command is not available in this version");
        throw UsageError("unknown command \"" + command.name + "\"");
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            ParseOption(command, args, i);
        } else if (command.directory.empty()) {
            command.directory = args[i];
        } else {
            throw UsageError("more than one directory given: \"" + args[i] + "\"");
        }
    }
    if (command.directory.empty())
        throw UsageError(command.name + " needs a directory");
    return command;
}

// The folder as the folder tree would report it: absolute, without a trailing "/".
std::string SelectedFolder(const std::string &directory) {
    std::string folder = std::filesystem::absolute(directory).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string RemovalExamples(const GalleryOptions &options) {
    const std::string end = options.text(TextField::Endname);
    return options.text(TextField::MainName) + end + "\n" + options.text(TextField::Startname) +
           "name.jpg\n" + options.text(TextField::ImagePage) + "name" + end + "\n" +
           options.text(TextField::VaravePage) + "name" + end;
}

// What closing the program leaves behind: no work lists and no thumbnail work file.
void DeleteWorkFiles(const std::string &programDir) {
    for (const char *name : {kDirsList, kFilesList, kThumbnailWorkFile})
        DeleteFileIfExists(programDir + "/" + name);
}

int Execute(const Command &command) {
    QtSettingsStore store;
    const std::string programDir = ProgramDirectory();
    GalleryOptions options(programDir, HomeDirectory());
    CliHost host(command.overwrite, command.yes);
    if (auto error = options.Load(store, kApplicationName))
        host.showError(error->number(), error->description());
    for (const auto &[key, value] : command.settings) {
        try {
            options.SetByKey(key, value);
        } catch (const std::invalid_argument &e) {
            throw UsageError(std::string("--set: ") + e.what());
        } catch (const Error &e) {
            throw UsageError("--set: " + e.description());
        }
    }
    if (command.quality)
        options.SetText(TextField::JpegQuality, *command.quality);
    if (command.noSubdirs)
        options.SetCheckState(CheckField::IncludeSubdirs, 0);

    if (!DirectoryExists(command.directory)) {
        std::fprintf(stderr, "varave-cli: \"%s\" is not a directory\n", command.directory.c_str());
        return kExitNoDirectory;
    }
    const std::string folder = SelectedFolder(command.directory);
    options.SetText(TextField::LastDir, folder);
    host.removalExamples = RemovalExamples(options);

    InstallDefaultTemplates(programDir);
    ImagingLibrary::Initialize(kApplicationName);
    Engine engine(host, options, programDir);
    host.onCancel = [&engine] { CancelRun(engine); };
    InstallInterruptHandler();

    int status = kExitOk;
    if (command.name == "run") {
        status = StartRun(engine) == RunOutcome::Cancelled ? kExitCancelled : kExitOk;
    } else {
        RemoveFilesTool(engine, folder);
        if (host.interrupted())
            status = kExitCancelled;
    }
    DeleteWorkFiles(programDir);
    host.Flush();
    return status;
}

} // namespace
} // namespace varave

int main(int argc, char **argv) {
    using namespace varave;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (args[0] == "--version") {
        std::puts("varave-cli 1.0.0");
        return kExitOk;
    }
    if (IsToolCommand(args[0]))
        return RunToolCommand(args, InstallInterruptHandler);
    try {
        return Execute(ParseCommand(args));
    } catch (const UsageError &e) {
        std::fprintf(stderr, "varave-cli: %s\nRun \"varave-cli --help\" for the usage.\n",
                     e.what());
        return kExitUsage;
    }
}
