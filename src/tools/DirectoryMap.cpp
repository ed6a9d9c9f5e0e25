/*
 * Writes an HTML page that lists every file with an extension under a root as a link relative to
 * that root, with a bold heading whenever the directory changes. CreateDirectoryMap checks the
 * root, clears the cancel flag and the stored overwrite answer, asks before replacing the output,
 * and lists the tree into the work lists. WriteMapLines then copies files.txt, between the header
 * and footer templates, into a ReplacingFile that is committed only when the listing was not
 * cancelled.
 */
#include "tools/DirectoryMap.h"

#include "core/Paths.h"
#include "core/RootFolder.h"
#include "core/WorkList.h"
#include "run/Overwrite.h"
#include "run/Scanning.h"
#include "core/ReplacingFile.h"
#include "tools/SiteLinks.h"
#include "web/Html.h"
#include "web/Templates.h"

namespace varave {

namespace {

// Every line written to the map ends with CR LF.
constexpr const char *kCrLf = "\r\n";

std::string HeadingLine(const std::string &directoryText) {
    return "<BR><BR><B>" + PageText(directoryText) + "</B><BR>" + kCrLf;
}

std::string LinkLine(const std::string &link) {
    return "<A HREF=\"" + UrlValue(link) + "\">" + PageText(link) + "</A><BR>" + kCrLf;
}

// Writes the directory list and then the file list that WriteMapLines reads, letting the host run
// between the two steps and after the second.
void ListTree(Engine &engine, const std::string &root) {
    WriteDirectoryList(engine, root, true);
    engine.host.yield();
    BuildFileList(engine, true);
    engine.host.yield();
}

// Writes the map lines of files.txt into the file; false when cancelled.
bool WriteMapLines(Engine &engine, const std::string &root, ReplacingFile &map) {
    WorkListReader files(engine.WorkFile(kFilesList));
    std::string lastDirectory;
    bool first = true;
    while (files.ok()) {
        if (engine.run.CancelRequested)
            return false;
        const auto line = files.ReadLine();
        if (!line)
            break;
        // Empty lines and names without an extension are left out of the map.
        if (line->empty() || SplitPath(*line, kExtension).empty())
            continue;
        const std::string link = MapLink(*line, root);
        const std::string directory = MapDirectoryText(link);
        // A heading goes before the first file and each time the directory text differs from the
        // previous file's, so a directory gets one heading only when its files are listed
        // together; "a/x.jpg", "a/y.jpg", "b/z.jpg" give heading a, two links, heading b, one
        // link.
        if (first || directory != lastDirectory)
            map.Write(HeadingLine(directory));
        first = false;
        lastDirectory = directory;
        map.Write(LinkLine(link));
        engine.host.setStatusLine2(link);
        engine.host.yield();
    }
    return !engine.run.CancelRequested;
}

} // namespace

DirectoryMapSettings InitialDirectoryMapSettings(const Options &options) {
    DirectoryMapSettings settings;
    settings.root = WithTrailingSlash(options.text(TextField::LastDir));
    settings.output = settings.root + "dirmap.html";
    return settings;
}

std::string MapLink(const std::string &path, const std::string &root) {
    return WithoutLeadingRoot(path, root);
}

std::string MapDirectoryText(const std::string &link) {
    const std::string folder = SplitPath(link, kFolder);
    return folder.empty() ? "Root" : folder;
}

MapOutcome CreateDirectoryMap(Engine &engine, const DirectoryMapSettings &settings) {
    if (auto problem = RootFolderProblem(settings.root)) {
        engine.host.showError(problem->number(), problem->description());
        return MapOutcome::BadRoot;
    }
    engine.run.CancelRequested = false;
    engine.run.OverwriteMode = kOverwriteUnanswered;
    if (!ConfirmOverwrite(engine, settings.output))
        return MapOutcome::Refused;
    engine.host.showProgressPanel(true);
    ListTree(engine, WithTrailingSlash(settings.root));

    engine.host.setBusyCursor(true);
    const std::string header = ReadTemplate(engine, TextField::Header);
    const std::string footer = ReadTemplate(engine, TextField::Footer);
    ReplacingFile map(settings.output);
    map.Write(header + kCrLf);
    const bool complete = WriteMapLines(engine, settings.root, map);
    map.Write(footer + kCrLf);
    // Without a commit the ReplacingFile destructor drops the temporary file, so a cancelled run
    // leaves any earlier map as it was; Failed means Commit found a failed write, close or rename,
    // or no temporary file.
    MapOutcome outcome = MapOutcome::Cancelled;
    if (complete)
        outcome = map.Commit() ? MapOutcome::Written : MapOutcome::Failed;
    engine.host.setBusyCursor(false);
    engine.host.showProgressPanel(false);
    return outcome;
}

} // namespace varave
