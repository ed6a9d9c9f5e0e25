/*
 * Covers the path and number helpers the gallery code builds on. It splits names into parts, tells
 * a visible file from other things at a name, compares two paths for the same file, and vets the
 * root folder. It also reads directory attributes as a sum of flags and parses numeric text. Each
 * test uses a fresh temporary directory where it needs one, with links, FIFOs and permissions set
 * up through POSIX calls.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/Error.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "core/RootFolder.h"
#include "support/TempDir.h"

namespace varave {
namespace {

struct SplitCase {
    const char *path, *drive, *folder, *base, *extension;
};

TEST(SplitPath, SplitsIntoDriveFolderBaseAndExtension) {
    // The drive is empty in every case. The extension runs from the first dot in the file name to
    // the next dot or the end, so "beach.2001.jpg" gives ".2001". A dot in a folder name is
    // ignored. A trailing slash leaves "b/" as the base name.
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
    // Only parts 0 to 3 are valid. One step outside that range on either side must throw error 5
    // with its fixed description.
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

TEST(FileExists, FindsVisibleFilesByTheirLiteralName) {
    test::TempDir dir;
    dir.write("photo.jpg", "x");
    dir.write("pa.jpg", "x");
    dir.write("star*.jpg", "x");
    dir.write(".secret.jpg", "x");
    dir.mkdir("folder.jpg");
    const std::string d = dir.str() + "/";
    // Names are taken literally: "*.jpg" and "p?.jpg" match no file even though matching files
    // exist. Hidden dot-files, directories and the empty path all count as absent.
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {d + "photo.jpg", true},       {d + "star*.jpg", true},
        {d + "*.jpg", false},          {d + "p?.jpg", false},
        {d + "ph?to.jpg", false},      {d + "[p]a.jpg", false},
        {d + ".secret.jpg", false},    {d + "folder.jpg", false},
        {d + "missing.jpg", false},    {"", false},
        {"/no/such/dir/*.jpg", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
}

TEST(NameIsTaken, AnythingButADirectoryAtTheNameItself) {
    test::TempDir dir;
    const std::string d = dir.str() + "/";
    dir.write("plain.jpg", "x");
    dir.write(".hidden.jpg", "x");
    dir.mkdir("folder.jpg");
    ASSERT_EQ(::symlink("/no/such/target.html", (d + "dangling.html").c_str()), 0);
    ASSERT_EQ(::symlink((d + "plain.jpg").c_str(), (d + "link.jpg").c_str()), 0);
    ASSERT_EQ(::mkfifo((d + "pipe.jpg").c_str(), 0644), 0);
    // Anything present at the name is taken, including a hidden file, a dangling link and a FIFO.
    // Only a directory or nothing at all leaves the name free.
    const struct {
        const char *name;
        bool taken;
    } cases[] = {{"plain.jpg", true},   {".hidden.jpg", true}, {"dangling.html", true},
                 {"link.jpg", true},    {"pipe.jpg", true},    {"folder.jpg", false},
                 {"missing.jpg", false}};
    for (const auto &c : cases)
        EXPECT_EQ(NameIsTaken(d + c.name), c.taken) << c.name;
    EXPECT_FALSE(NameIsTaken(""));
    // FileExists, by contrast, follows links: a dangling one names no file.
    EXPECT_FALSE(FileExists(d + "dangling.html"));
}

TEST(SameFile, SameTextOrSameFileOnDisk) {
    test::TempDir dir;
    const std::string d = dir.str() + "/";
    dir.write("a.jpg", "x");
    dir.write("b.jpg", "x");
    ASSERT_EQ(::link((d + "a.jpg").c_str(), (d + "hard.jpg").c_str()), 0);
    ASSERT_EQ(::symlink((d + "a.jpg").c_str(), (d + "soft.jpg").c_str()), 0);
    // Identical text matches even when the file is missing. A doubled slash and a hard link name
    // the same file. A symbolic link counts as a different file.
    EXPECT_TRUE(SameFile(d + "a.jpg", d + "a.jpg"));
    EXPECT_TRUE(SameFile(d + "a.jpg", d + "/a.jpg"));
    EXPECT_TRUE(SameFile(d + "a.jpg", d + "hard.jpg"));
    EXPECT_TRUE(SameFile(d + "none.jpg", d + "none.jpg"));
    EXPECT_FALSE(SameFile(d + "a.jpg", d + "b.jpg"));
    EXPECT_FALSE(SameFile(d + "a.jpg", d + "soft.jpg")); // replacing the link keeps a.jpg
    EXPECT_FALSE(SameFile(d + "a.jpg", d + "none.jpg"));
}

TEST(RootFolderProblem, RefusesAnEmptyFolderAndLineBreaks) {
    const struct {
        std::string folder;
        // Error 76 is for an empty folder and error 52 for a CR or LF anywhere in it. Spaces and
        // wildcard characters are accepted as they stand.
        int error; // 0: accepted
    } cases[] = {
        {"", 76},
        {"/photos/new\nyear", 52},
        {"/photos/cr\rlf/2001", 52},
        {"/a\r\n/b", 52},
        {"/photos/2001", 0},
        {"/", 0},
        {"/photos/with space/*?", 0},
    };
    for (const auto &c : cases) {
        const auto problem = RootFolderProblem(c.folder);
        EXPECT_EQ(problem ? problem->number() : 0, c.error) << c.folder;
        if (problem) {
            EXPECT_FALSE(problem->description().empty());
        }
    }
}

TEST(FileAttributes, SumsDirectoryReadOnlyAndHidden) {
    test::TempDir dir;
    dir.mkdir("plain");
    dir.mkdir("locked");
    dir.mkdir(".dot");
    dir.write("file.txt");
    ::chmod((dir.str() + "/locked").c_str(), 0555);
    // Attributes add up as flags: 16 for a directory, plus 1 when read-only (mode 0555 gives 17),
    // plus 2 when the name starts with a dot (18). A plain file gives 0 and a missing name gives
    // -1.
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
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2.
    EXPECT_EQ(ToInt16("2.5"), 2);
    EXPECT_EQ(ToInt16("3.5"), 4);
    EXPECT_EQ(ToInt16("-2.5"), -2);
    EXPECT_EQ(ToInt16(" 7 "), 7);
    EXPECT_THROW(ToInt16("abc"), Error);
    try {
        // 40000 is above the 16-bit limit of 32767, so it raises error 6 (overflow) instead of
        // wrapping.
        ToInt16("40000");
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 6);
    }
    // Zero, negative and non-numeric text all become 1; any other number passes through unchanged.
    EXPECT_EQ(AtLeastOne("0"), 1);
    EXPECT_EQ(AtLeastOne("-4"), 1);
    EXPECT_EQ(AtLeastOne("x"), 1);
    EXPECT_EQ(AtLeastOne("12"), 12);
}

} // namespace
} // namespace varave
