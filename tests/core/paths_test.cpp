#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/Error.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "support/TempDir.h"

namespace varave {
namespace {

struct SplitCase {
    const char *path, *drive, *folder, *base, *extension;
};

TEST(SplitPath, SplitsIntoDriveFolderBaseAndExtension) {
    const SplitCase cases[] = {
        {"/Photos/2001/beach.jpg", "", "/Photos/2001/", "beach", ".jpg"},
        {"/Photos/2001/beach.2001.jpg", "", "/Photos/2001/", "beach", ".2001"},
        {"/Photos/photo.", "", "/Photos/", "photo", ""},
        {"/Photos/notes", "", "/Photos/", "notes", ""},
        {"beach.jpg", "", "", "beach", ".jpg"},
        {"/my.dir/photo", "", "/my.dir/", "photo", ""},
        {"/a/Beach.JPG", "", "/a/", "Beach", ".JPG"},
        {"/a/b/", "", "/a/", "b/", ""},
        {"", "", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SplitPath(c.path, kDrive), c.drive);
        EXPECT_EQ(SplitPath(c.path, kFolder), c.folder);
        EXPECT_EQ(SplitPath(c.path, kBaseName), c.base);
        EXPECT_EQ(SplitPath(c.path, kExtension), c.extension);
    }
}

TEST(SplitPath, PartOutsideZeroToThreeRaisesError5) {
    for (int part : {-1, 4}) {
        try {
            SplitPath("/a/b.jpg", part);
            FAIL() << "no error for part " << part;
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), 5);
            EXPECT_EQ(e.description(), "Invalid procedure call or argument");
        }
    }
}

TEST(FileExists, FindsVisibleFilesHonouringWildcards) {
    test::TempDir dir;
    dir.write("photo.jpg", "x");
    dir.write(".secret.jpg", "x");
    dir.mkdir("folder.jpg");
    const std::string d = dir.str() + "/";
    EXPECT_TRUE(FileExists(d + "photo.jpg"));
    EXPECT_TRUE(FileExists(d + "*.jpg"));
    EXPECT_TRUE(FileExists(d + "ph?to.jpg"));
    EXPECT_FALSE(FileExists(d + "*.gif"));
    EXPECT_FALSE(FileExists(d + ".secret.jpg")); // hidden
    EXPECT_FALSE(FileExists(d + "folder.jpg"));  // a directory
    EXPECT_FALSE(FileExists(d + "missing.jpg"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("/no/such/dir/*.jpg"));
}

TEST(FileAttributes, SumsDirectoryReadOnlyAndHidden) {
    test::TempDir dir;
    dir.mkdir("plain");
    dir.mkdir("locked");
    dir.mkdir(".dot");
    dir.write("file.txt");
    ::chmod((dir.str() + "/locked").c_str(), 0555);
    EXPECT_EQ(FileAttributes(dir.str(), "plain"), 16);
    EXPECT_EQ(FileAttributes(dir.str(), "locked"), 17);
    EXPECT_EQ(FileAttributes(dir.str(), ".dot"), 18);
    EXPECT_EQ(FileAttributes(dir.str(), "file.txt"), 0);
    EXPECT_EQ(FileAttributes(dir.str(), "missing"), -1);
}

TEST(Numbers, NumericTextAndRoundingHalfToEven) {
    for (const char *numeric : {"20", " 20 ", "-3", "+4", "2.5", ".5", "1e3", "1.5E-2", "0"})
        EXPECT_TRUE(IsNumeric(numeric)) << numeric;
    for (const char *text : {"", " ", "abc", "1a", "1e", "--1", ".", "1 2", "0x10"})
        EXPECT_FALSE(IsNumeric(text)) << text;
    EXPECT_EQ(ToInt16("2.5"), 2);
    EXPECT_EQ(ToInt16("3.5"), 4);
    EXPECT_EQ(ToInt16("-2.5"), -2);
    EXPECT_EQ(ToInt16(" 7 "), 7);
    EXPECT_THROW(ToInt16("abc"), Error);
    try {
        ToInt16("40000");
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(AtLeastOne("0"), 1);
    EXPECT_EQ(AtLeastOne("-4"), 1);
    EXPECT_EQ(AtLeastOne("x"), 1);
    EXPECT_EQ(AtLeastOne("12"), 12);
}

} // namespace
} // namespace varave
