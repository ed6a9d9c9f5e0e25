// Path helpers used by every part of the program.
#pragma once

#include <cstdint>
#include <string>

namespace varave {

enum PathPart : int { kDrive = 0, kFolder = 1, kBaseName = 2, kExtension = 3 };

// One part of a path: 0 drive (always empty here), 1 folder with its trailing "/",
// 2 base name (text before the first dot of the name), 3 extension (from the first
// dot of the name up to the next one, dot included). Other part numbers raise error 5.
std::string SplitPath(const std::string &path, int part);

// Drive and folder of a path (SplitPath parts 0 and 1), from one split.
std::string DirectoryOf(const std::string &path);

// True when the path names an existing file that is neither hidden nor a directory.
// The name is taken literally: "*" and "?" are ordinary characters. Never fails.
bool FileExists(const std::string &path);

// True when anything but a directory stands at the path itself: a file, a symbolic
// link (even a dangling one), a named pipe. Links are not followed. The overwrite
// question asks about every such name before a generated file replaces it.
bool NameIsTaken(const std::string &path);

// True when both paths name one file: the same text, or the same file on disk
// (device and inode; links not followed).
bool SameFile(const std::string &a, const std::string &b);

// Attribute values of a directory entry: 16 directory, 1 read-only (owner may not
// write), 2 hidden (dot-name). -1 when the entry cannot be examined.
inline constexpr int kAttrReadOnly = 1;
inline constexpr int kAttrHidden = 2;
inline constexpr int kAttrDirectory = 16;
int FileAttributes(const std::string &directory, const std::string &name);

// The path with a trailing "/" appended unless it already ends with one.
std::string WithTrailingSlash(std::string path);

std::string ToLower(std::string text);
std::string ToUpper(std::string text);

// Whether the directory exists.
bool DirectoryExists(const std::string &path);

// Deletes the file when it exists; errors are ignored.
void DeleteFileIfExists(const std::string &path);

} // namespace varave
