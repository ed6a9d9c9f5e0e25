/*
 * Path splitting and file-system tests built on POSIX stat and lstat. Split scans a path backwards
 * once, and SplitPath and DirectoryOf pick its parts. FileExists, DirectoryExists and
 * FileAttributes follow symbolic links through stat, while NameIsTaken and SameFile look at the
 * link itself through lstat.
 */
#include "core/Paths.h"

#include <algorithm>
#include <cctype>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Error.h"

namespace varave {

namespace {

// drive is never filled, so it stays empty for every path.
struct PathParts {
    std::string drive, folder, base, extension;
};

// Scans from the last character towards the first: a dot (not in last place) starts
// the extension, a dot in last place is cut off, and the first "/" with something
// after it ends the base name.
PathParts Split(const std::string &path) {
    // Example: for "/a/b.c.d" the scan first cuts ".d", then ".c" replaces it, and the slash
    // before "b" ends the scan, giving folder "/a/", base "b" and extension ".c". A name without a
    // slash is all base, with an empty folder.
    PathParts parts;
    std::string text = path;
    for (std::size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        if (c == '.') {
            if (i + 1 < text.size())
                parts.extension = text.substr(i);
            text.erase(i);
        } else if (c == '/' && i + 1 < text.size()) {
            parts.base = text.substr(i + 1);
            parts.folder = text.substr(0, i + 1);
            return parts;
        }
    }
    parts.base = text;
    return parts;
}

// Dot-names count as hidden; a symbolic link to a file passes, while a dangling one fails stat.
bool IsVisibleFile(const std::string &fullPath, const std::string &name) {
    if (name.empty() || name[0] == '.')
        return false;
    struct stat st {};
    return ::stat(fullPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace

std::string SplitPath(const std::string &path, int part) {
    if (part < kDrive || part > kExtension)
        throw Error(kInvalidCall);
    const PathParts parts = Split(path);
    switch (part) {
    case kDrive:
        return parts.drive;
    case kFolder:
        return parts.folder;
    case kBaseName:
        return parts.base;
    default:
        return parts.extension;
    }
}

std::string DirectoryOf(const std::string &path) {
    const PathParts parts = Split(path);
    return parts.drive + parts.folder;
}

bool FileExists(const std::string &path) {
    if (path.empty())
        return false;
    const std::size_t slash = path.rfind('/');
    return IsVisibleFile(path, slash == std::string::npos ? path : path.substr(slash + 1));
}

bool NameIsTaken(const std::string &path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Equal texts match at once, without looking at the disk, even when nothing exists there.
bool SameFile(const std::string &a, const std::string &b) {
    if (a == b)
        return true;
    struct stat first {
    }, second{};
    return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int FileAttributes(const std::string &directory, const std::string &name) {
    struct stat st {};
    const std::string full = WithTrailingSlash(directory) + name;
    if (::stat(full.c_str(), &st) != 0)
        return -1;
    // The values add up: a read-only hidden directory gives 16 + 1 + 2 = 19.
    int attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes += kAttrDirectory;
    if (!(st.st_mode & S_IWUSR))
        attributes += kAttrReadOnly;
    if (!name.empty() && name[0] == '.')
        attributes += kAttrHidden;
    return attributes;
}

std::string WithTrailingSlash(std::string path) {
    // An empty path becomes "/".
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string ToLower(std::string text) {
    // Each byte goes through unsigned char, since tolower and toupper are undefined for negative
    // char values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ToUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool DirectoryExists(const std::string &path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void DeleteFileIfExists(const std::string &path) {
    // Because the test goes through FileExists, hidden names and directories are never deleted.
    if (FileExists(path))
        ::unlink(path.c_str());
}

} // namespace varave
