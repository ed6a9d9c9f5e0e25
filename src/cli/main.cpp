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
#include "cli/CommandLine.h"
#include "cli/OptionOverrides.h"
#include "cli/ToolCommands.h"
#include "core/GeneratedNames.h"
#include "core/Paths.h"
#include "core/RootFolder.h"
#include "core/WorkList.h"
#include "imaging/ImagingLibrary.h"
#include "run/RunDriver.h"
#include "run/ThumbnailMaker.h"
#include "tools/Removal.h"

namespace varave {
namespace {

// Written to stderr when there are no arguments, and to stdout together with kSetKeys for --help.
const char *const kUsage =
    "Usage:\n"
    "  varave-cli run DIR [--set KEY=VALUE]... [--quality 100|75|50|25] [--no-subdirs]\n"
    "                     [--overwrite ask|all|none] [--yes] [--jobs N]\n"
    "  varave-cli remove DIR [--set KEY=VALUE]... [--yes]\n"
    "  varave-cli index ROOT [--set ...] [--table|--no-table] [--suffix S]\n"
    "                     [--prefix P] [--columns N] [--per-page N]\n"
    "                     [--dir-names|--no-dir-names] [--title T] [--nav|--no-nav]\n"
    "                     [--link-page NAME] [--overwrite ask|all|none]\n"
    "  varave-cli dirmap ROOT [-o FILE] [--set ...] [--overwrite ask|all|none]\n"
    "  varave-cli badimages DIR [--delete]\n"
    "  varave-cli --help | --version\n"
    "\n"
    "run      makes the thumbnails and web pages of DIR and its sub-directories\n"
    "remove   removes the files earlier runs generated in DIR and its sub-directories\n"
    "         (only when the option RemoveOld is ticked)\n"
    "index    writes index pages linking the first thumbnail of every thumbnail\n"
    "         folder under ROOT\n"
    "dirmap   writes one page listing every file under ROOT (ROOT/dirmap.html or -o)\n"
    "badimages renames JPG and GIF files under DIR that do not decode to NAME.bad\n"
    "         (--delete deletes them); unreadable files are listed and left alone\n"
    "Sub-directories: folders reached through links are not included.\n"
    "\n"
    "--set KEY=VALUE   overrides one option for this command (the keys are below)\n"
    "--quality Q       JPG quality, 100, 75 (default), 50 or 25\n"
    "--no-subdirs      leaves out the sub-directories of DIR\n"
    "--overwrite M     ask (default), all (yes to all) or none (no to all)\n"
    "--yes             confirms the removal of previously generated files\n"
    "--jobs N          threads that decode pictures, 1 to 64 (default: one per core;\n"
    "                  1 decodes on the run thread alone); the output is the same\n"
    "                  for every N\n"
    "\n"
    "A cancelled command ends with \"Cancelled.\" on standard error.\n"
    "Exit status: 0 done, 1 cancelled, 2 usage error, 3 DIR is not a directory,\n"
    "4 the directory map could not be written.\n";

// The keys of --set, as the settings store names them (shown after the usage).
const char *const kSetKeys =
    "\n"
    "Keys for --set (check boxes take 1 ticked or 0 unticked; defaults in brackets):\n"
    "  Header        the page header template file [header.html in the program\n"
    "                directory]\n"
    "  Footer        the page footer template file [footer.html]\n"
    "  PageLinks     the image page links template [pagelinks.html]; in it\n"
    "                #BACKPAGE#, #MAINPAGE# and #NEXTPAGE# become the Back, Index\n"
    "                and Next pages\n"
    "  TableCode     the table header code template that starts each thumbnail table\n"
    "                [tablecode.html]\n"
    "  Width         largest thumbnail width in pixels [160]\n"
    "  Height        largest thumbnail height in pixels [160]\n"
    "  Startname     thumbnail names start with this [th_]\n"
    "  Endname       web page names end with this [.html]\n"
    "  TPerpage      thumbnails per web page [20]; also sets Row to 5 and Col to\n"
    "                TPerpage/5\n"
    "  Row           number of rows [5]; kept for the window, the pages follow\n"
    "                TPerpage and Col\n"
    "  Col           number of columns of the thumbnail table [4]\n"
    "  MainName      name of the main page in each directory [index]\n"
    "  ImagePage     image page names start with this [img_]\n"
    "  VaravePage    names of the further thumbnail pages start with this [varave_]\n"
    "  RemoveOld     remove previously generated files from the directories [1]\n"
    "  DirNames      put the directory name on each web page [1]\n"
    "  opt0 .. opt9  the image types to take [1 each]: opt0 BMP, opt1 GIF, opt2 JPG,\n"
    "                opt3 JPEG, opt4 PCX, opt5 TGA, opt6 TIF, opt7 AVI, opt8 MPG,\n"
    "                opt9 MPEG\n"
    "  opt10         put the thumbnails in a table [1]\n"
    "  opt11         make web pages for the thumbnails [1]\n"
    "  opt12         make a web page for each image [1]\n"
    "  opt13         put links to the other pages on thumbnail pages [1]\n"
    "  opt14         put Back, Index and Next links on image pages [1]\n"
    "  opt15         show image names on the web pages [1]\n"
    "  opt16         show image file sizes on the web pages [1]\n"
    "A TPerpage, Row or Col that is not a number is corrected (20, 5, 4) with a\n"
    "warning; a Width or Height that is not a number leaves the last size in use.\n";

// Holds the parsed run or remove command. Quality is empty unless --quality was given, so the
// stored JPEG quality stays in use.
struct Command {
    std::string name, directory;
    std::vector<std::pair<std::string, std::string>> settings;
    std::optional<std::string> quality;
    bool noSubdirs = false, yes = false;
    int jobs = 0; // 0: one per core
    OverwritePolicy overwrite = OverwritePolicy::Ask;
};

// Upper bound for --jobs, and also quoted in its error message.
constexpr int kMostJobs = 64;

// Only plain digits of at most three characters reach std::stoi, so it cannot overflow or throw.
// "007" gives 7. "0", "65", "-1" and "1000" all end as a value outside 1 to 64 and a UsageError.
int ParseJobs(const std::string &value) {
    const bool digits = !value.empty() && value.size() <= 3 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    const int jobs = digits ? std::stoi(value) : 0;
    if (jobs < 1 || jobs > kMostJobs)
        throw UsageError("--jobs takes a whole number from 1 to " + std::to_string(kMostJobs) +
                         ", not \"" + value + "\"");
    return jobs;
}

// --set and --yes are taken by both run and remove, and the other flags only by run. For example,
// "remove DIR --jobs 4" is an unknown option.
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
        // The value is stored before it is checked and must be one of four exact strings, so "075"
        // is refused.
        command.quality = NextValue(args, i);
        const std::string &q = *command.quality;
        if (q != "100" && q != "75" && q != "50" && q != "25")
            throw UsageError("--quality takes 100, 75, 50 or 25, not \"" + q + "\"");
    } else if (isRun && arg == "--no-subdirs") {
        command.noSubdirs = true;
    } else if (isRun && arg == "--overwrite") {
        command.overwrite = ParseOverwrite(NextValue(args, i));
    } else if (isRun && arg == "--jobs") {
        command.jobs = ParseJobs(NextValue(args, i));
    } else {
        throw UsageError("unknown option \"" + arg + "\" for " + command.name);
    }
}

// Tool commands are sent away in main before this point, so any name other than run or remove here
// is an unknown command.
Command ParseCommand(const std::vector<std::string> &args) {
    Command command;
    command.name = args[0];
    if (command.name != "run" && command.name != "remove")
        throw UsageError("unknown command \"" + command.name + "\"");
    command.directory = ReadArguments(args, [&](std::size_t &i) { ParseOption(command, args, i); });
    return command;
}

// Joins the example names with line feeds and no trailing one. The text is empty when no name rule
// is usable.
std::string RemovalExamples(const GalleryOptions &options) {
    std::string text;
    for (const std::string &line : GeneratedNameExamples(options))
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// Applies the --set overrides in the order given; warns where a value was corrected.
void ApplyOverrides(GalleryOptions &options, const Command &command, CliHost &host) {
    // Unlike the tool commands, an override may correct its value and return a warning. The
    // warning is printed as a note and the loop goes on; only exceptions stop it, as usage errors.
    for (const auto &[key, value] : command.settings) {
        try {
            if (const auto warning = ApplyOverride(options, key, value))
                host.Note("varave-cli: " + *warning);
        } catch (const std::invalid_argument &e) {
            throw UsageError(std::string("--set: ") + e.what());
        } catch (const Error &e) {
            throw UsageError("--set: " + e.description());
        }
    }
}

// For example, Counted(1, "file", "files") gives "1 file" and Counted(0, ...) gives "0 files".
std::string Counted(int count, const char *singular, const char *plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

// "Removed 12 files in 3 folders."
std::string RemovalSummary(const RemovalCount &count) {
    // With no files removed, the folder count is left out of the line.
    if (count.files == 0)
        return "Removed 0 files.";
    return "Removed " + Counted(count.files, "file", "files") + " in " +
           Counted(count.folders, "folder", "folders") + ".";
}

// The remove command: the removal tool, then one summary line.
int RunRemoval(Engine &engine, CliHost &host, const GalleryOptions &options,
               const std::string &folder) {
    // When RemoveFilesTool gives no count, no summary line is printed. When RemoveOld is unticked,
    // the line explains why nothing was removed instead of giving counts.
    if (const auto count = RemoveFilesTool(engine, folder))
        host.Note(options.checked(CheckField::RemoveOld)
                      ? RemovalSummary(*count)
                      : "Removed 0 files: the option RemoveOld is not ticked (--set RemoveOld=1).");
    // Either an interrupt seen by the host or the engine's cancel flag makes the command end as
    // cancelled.
    const bool cancelled = host.interrupted() || engine.run.CancelRequested;
    return cancelled ? kExitCancelled : kExitOk;
}

// What closing the program leaves behind: no work lists and no thumbnail work file.
void DeleteWorkFiles(const std::string &programDir) {
    // Besides the two work lists removed by the tool commands, this also deletes the thumbnail
    // work file.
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
    ApplyOverrides(options, command, host);
    // --quality and --no-subdirs are applied after the --set overrides, so they take effect over
    // any --set of the same option.
    if (command.quality)
        options.SetText(TextField::JpegQuality, *command.quality);
    if (command.noSubdirs)
        options.SetCheckState(CheckField::IncludeSubdirs, 0);

    if (!DirectoryExists(command.directory)) {
        std::fprintf(stderr, "varave-cli: \"%s\" is not a directory\n", command.directory.c_str());
        return kExitNoDirectory;
    }
    const std::string folder = SelectedFolder(command.directory);
    // A folder that passes the directory check can still be refused as a root. The refusal also
    // gives exit status 3.
    if (const auto refusal = RootFolderProblem(folder)) {
        std::fprintf(stderr, "varave-cli: %s\n", refusal->description().c_str());
        return kExitNoDirectory;
    }
    options.SetText(TextField::LastDir, folder);
    // The examples are built after every override, so they show the names in effect for this
    // command.
    host.removalExamples = RemovalExamples(options);

    InstallDefaultTemplates(programDir);
    ImagingLibrary::Initialize(kApplicationName);
    Engine engine(host, options, programDir);
    // 0 keeps the default of one decode thread per core.
    engine.decodeJobs = command.jobs;
    // The host cancels through CancelRun and reads the cancel flag back. It also gets a pointer to
    // the run records for the lifetime of the engine.
    host.onCancel = [&engine] { CancelRun(engine); };
    host.cancelled = [&engine] { return engine.run.CancelRequested; };
    host.run = &engine.run;
    // Installed only after the host callbacks point at the engine.
    InstallSignalHandlers();

    int status = kExitOk;
    if (command.name == "run") {
        // Only a Cancelled outcome maps to exit status 1; every other outcome gives 0.
        status = StartRun(engine) == RunOutcome::Cancelled ? kExitCancelled : kExitOk;
    } else {
        status = RunRemoval(engine, host, options, folder);
    }
    // Work files are deleted before the final flush and before the cancel note, whatever the
    // outcome.
    DeleteWorkFiles(programDir);
    host.Flush();
    // Printed after the flush, so "Cancelled." comes after all other output.
    if (status == kExitCancelled)
        host.Note("Cancelled.");
    return status;
}

} // namespace
} // namespace varave

int main(int argc, char **argv) {
    using namespace varave;
    // The program name is dropped, so args[0] is the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, stdout);
        std::fputs(kSetKeys, stdout);
        return kExitOk;
    }
    if (args[0] == "--version") {
        std::puts("varave-cli " VARAVE_VERSION);
        return kExitOk;
    }
    // Tool commands take their own parser and usage text. They get InstallSignalHandlers to call
    // once their engine exists.
    if (IsToolCommand(args[0]))
        return RunToolCommand(args, InstallSignalHandlers);
    try {
        return Execute(ParseCommand(args));
    } catch (const UsageError &e) {
        std::fprintf(stderr, "varave-cli: %s\nRun \"varave-cli --help\" for the usage.\n",
                     e.what());
        return kExitUsage;
    }
}
