/*
 * Builds the parts of a generated page and writes the page. Templates named by the engine's text
 * fields are read whole, and the optional directory heading is derived from the page path. The
 * links template gets its three placeholders replaced by URL-escaped page names. WritePage joins
 * header, heading, navigation, body and footer into one text, written through a replacing write
 * that adds a closing CR LF.
 */
#include "web/Templates.h"

#include <cctype>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileDescriptor.h"
#include "core/Paths.h"
#include "core/ReplacingFile.h"
#include "web/Html.h"

namespace varave {

namespace {

bool IsRegularFile(const std::string &path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void RemoveAll(std::string &text, const std::string &what) {
    if (what.empty())
        return;
    // Searching again from the start after each erase also removes occurrences that the erase
    // itself joins. For example, removing "ab" from "aabb" leaves "ab" and then "".
    for (std::size_t at; (at = text.find(what)) != std::string::npos;)
        text.erase(at, what.size());
}

void ReplaceAll(std::string &text, const std::string &what, const std::string &with) {
    // The search resumes after the inserted text, so a replacement that contains `what` is not
    // replaced again.
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
}

// The chosen directory's own last name, for a page that lies in it.
std::string LastFolderName(const std::string &pagePath) {
    const std::string folder = SplitPath(pagePath, kFolder);
    // An empty folder or a bare "/" has no last name.
    if (folder.size() <= 1)
        return "";
    // Starting the search one character before the end skips a trailing slash. For folder "/a/b/",
    // rfind finds the slash at index 2, substr gives "b/", and removing slashes leaves "b".
    const std::size_t slash = folder.rfind('/', folder.size() - 2);
    if (slash == std::string::npos)
        return "";
    std::string name = folder.substr(slash + 1);
    RemoveAll(name, "/");
    return name;
}

bool SameDirectory(const std::string &a, const std::string &b) {
    // Case is ignored: "/Pics/a.jpg" and "/pics/b.jpg" count as the same directory.
    return ToLower(DirectoryOf(a)) == ToLower(DirectoryOf(b));
}

// The image page of a neighbouring entry when it lies beside the image, else the
// directory's main page.
std::string NeighbourPage(const Engine &engine, const std::string &imagePath,
                          const std::string &neighbour) {
    // With no neighbour, or one in another directory, the link goes to the main page. For example,
    // MainName "index" with Endname ".html" gives "index.html".
    if (neighbour.empty() || !SameDirectory(neighbour, imagePath))
        return engine.Text(TextField::MainName) + engine.Text(TextField::Endname);
    return engine.Text(TextField::ImagePage) + SplitPath(neighbour, kBaseName) +
           engine.Text(TextField::Endname);
}

} // namespace

std::string ReadWholeFile(const std::string &path) {
    std::string text;
    // Opened without blocking and read only when it is a regular file: a named pipe
    // at the path gives the empty text instead of waiting forever.
    FileDescriptor file(OpenRegularFile(path));
    // A path that cannot be opened as a regular file gives the empty text.
    if (!file)
        return text;
    char buffer[65536];
    // Reading stops at end of file or at the first error, and keeps what was read so far.
    for (ssize_t n; (n = ::read(file.get(), buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

void WriteWholeFile(const std::string &path, const std::string &text) {
    WriteFileReplacing(path, text + "\r\n");
}

std::string ReadTemplate(const Engine &engine, TextField field) {
    // A template is the file the user chose, whatever its name (".header.html" too).
    const std::string path = engine.Text(field);
    // An empty path, a directory or a missing file gives "".
    return IsRegularFile(path) ? ReadWholeFile(path) : std::string();
}

std::string DirectoryHeading(const Engine &engine, const std::string &pagePath, int size) {
    std::string relative = pagePath;
    // Every occurrence of LastDir plus "/" is removed, so the folder left is relative to LastDir,
    // with its slashes then stripped.
    RemoveAll(relative, engine.Text(TextField::LastDir) + "/");
    std::string name = SplitPath(relative, kFolder);
    RemoveAll(name, "/");
    // A page lying directly in LastDir has no relative folder left, so the name falls back to the
    // last name of the page's own folder.
    if (name.empty())
        name = LastFolderName(pagePath);
    // Only the first byte is upper-cased. The name is entity-escaped before it enters the markup.
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return "<CENTER><FONT FACE=\"Arial\" SIZE=\"" + std::to_string(size) + "\"><B>" +
           PageText(name) + "</B></FONT></CENTER><BR><BR>";
}

std::string ReplacePlaceholders(const Engine &engine, const std::string &text,
                                const std::string &imagePath, const std::string &previous,
                                const std::string &next) {
    std::string out = text;
    // Inserted values are URL-escaped, which encodes '#', so no replacement can form a placeholder
    // that a later step would replace.
    ReplaceAll(out, "#MAINPAGE#",
               UrlValue(engine.Text(TextField::MainName) + engine.Text(TextField::Endname)));
    ReplaceAll(out, "#BACKPAGE#", UrlValue(NeighbourPage(engine, imagePath, previous)));
    ReplaceAll(out, "#NEXTPAGE#", UrlValue(NeighbourPage(engine, imagePath, next)));
    return out;
}

std::string PageHeading(const Engine &engine, const std::string &pagePath) {
    // Every heading built here uses font size 4.
    return engine.options.checked(CheckField::DirNames) ? DirectoryHeading(engine, pagePath, 4)
                                                        : std::string();
}

void WritePage(const Engine &engine, const std::string &pagePath, const std::string &heading,
               const std::string &navigation, const std::string &body) {
    // Both templates are read again for each page, so a template changed between pages shows up on
    // the later ones.
    WriteWholeFile(pagePath, ReadTemplate(engine, TextField::Header) + heading + navigation + body +
                                 ReadTemplate(engine, TextField::Footer));
}

} // namespace varave
