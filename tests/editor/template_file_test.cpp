/*
 * Tests ReadTemplateFile and SaveTemplateFile directly on a temporary folder: exact byte reads,
 * the Error number each failure raises, and how saving behaves. A save keeps the file's
 * permissions, replaces a symbolic link with a regular file, and on failure leaves the old file
 * untouched with no extra file in the folder. ErrorOf turns a thrown Error into its number, 0 when
 * nothing throws, so failures can be listed as tables of cases; Names lists a folder in sorted
 * order to check its exact contents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "core/Error.h"
#include "editor/TemplateFile.h"
#include "support/TempDir.h"

namespace varave {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;

// Only Error is caught; any other exception escapes and fails the test.
int ErrorOf(const std::function<void()> &action) {
    try {
        action();
    } catch (const Error &error) {
        return error.number();
    }
    return 0;
}

std::vector<std::string> Names(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted because directory_iterator yields entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TemplateFile, ReadsEveryByte) {
    TempDir dir;
    // The explicit length 14 keeps the NUL byte and the bytes after it, which a C string would cut
    // off.
    const std::string bytes("<P>caf\xE9\r\n\0end", 14);
    const auto path = dir.write("header.html", bytes);
    EXPECT_EQ(ReadTemplateFile(path.string()), bytes);
}

TEST(TemplateFile, ReadFailures) {
    TempDir dir;
    dir.mkdir("folder");
    ::mkfifo((dir.path() / "pipe").c_str(), 0600);
    // An empty path counts as not found when reading, but as a bad file name when saving.
    const std::pair<std::string, int> cases[] = {
        {(dir.path() / "missing.html").string(), kFileNotFound},
        {"", kFileNotFound},
        {(dir.path() / "folder").string(), kPathFileAccessError},
        {(dir.path() / "pipe").string(), kPathFileAccessError}, // must not hang
    };
    for (const auto &[path, number] : cases)
        EXPECT_EQ(ErrorOf([&] { ReadTemplateFile(path); }), number) << path;
}

TEST(TemplateFile, SaveReplacesTheFileAndKeepsItsPermissions) {
    TempDir dir;
    // The old contents are longer than the new ones, so leftover bytes would show if the file were
    // not fully replaced.
    const auto path = dir.write("footer.html", "old text that is longer than the new");
    fs::permissions(path, fs::perms(0640));
    SaveTemplateFile(path.string(), "new");
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0640));
    // Only the saved file remains, with no temporary copy beside it.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"footer.html"});

    const auto fresh = dir.path() / "new.html";
    // Empty contents still create a regular, empty file.
    SaveTemplateFile(fresh.string(), "");
    EXPECT_TRUE(fs::is_regular_file(fresh));
    EXPECT_EQ(ReadFileBytes(fresh), "");
}

TEST(TemplateFile, SymbolicLinkIsReplacedNotWrittenThrough) {
    TempDir dir;
    const auto target = dir.write("elsewhere/real.html", "the user's file");
    const auto link = dir.path() / "header.html";
    fs::create_symlink(target, link);
    // The link itself is replaced by a regular file, so the file it pointed to keeps its contents.
    SaveTemplateFile(link.string(), "saved");
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(link), "saved");
    EXPECT_EQ(ReadFileBytes(target), "the user's file");
}

TEST(TemplateFile, FailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    const auto readOnly = dir.write("readonly.html", "keep me");
    fs::permissions(readOnly, fs::perms(0444));
    dir.mkdir("adir");
    struct Case {
        std::string path;
        int number;
    };
    // A folder path gives a file access error, while an empty name or a path ending in a slash
    // gives a bad file name.
    const Case cases[] = {
        {readOnly.string(), kPermissionDenied},
        {(dir.path() / "no/such/folder/t.html").string(), kPathNotFound},
        {(dir.path() / "adir").string(), kPathFileAccessError},
        {"", kBadFileName},
        {(dir.path() / "trailing/").string(), kBadFileName},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf([&] { SaveTemplateFile(c.path, "new bytes"); }), c.number) << c.path;
    EXPECT_EQ(ReadFileBytes(readOnly), "keep me");
    // After every failed save the folder holds only its original two entries.
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"adir", "readonly.html"}));
}

} // namespace
} // namespace varave
