/*
 * Checks that the bad-image search judges pictures with a strict loader, renames or deletes the
 * damaged ones, and leaves files it cannot read untouched while listing them apart. The fixture
 * joins gtest with EngineFixture, which supplies the temporary tree, the engine, its options and a
 * host that records infos, messages, progress and yields. The helpers write real JPEGs into the
 * tree through libvips, so vips is started in SetUp before any test makes a picture. Each test
 * builds a tree, runs FindBadImages with the settings taken from options, then checks the files on
 * disk and what the host recorded.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "imaging/ImagingFixtures.h"
#include "support/EngineFixture.h"
#include "tools/BadImageFinder.h"

namespace varave {
namespace {

namespace fs = std::filesystem;

struct BadImageFinderTest : ::testing::Test, test::EngineFixture {
    // Built from the fixture's options when the fixture is constructed; tests change the action or
    // directory on this object before calling FindBadImages.
    BadImageSettings settings = InitialBadImageSettings(options);

    void SetUp() override { test::StartVipsForFixtures(); }

    // Saves the image as a JPEG at a path relative to the tree and returns the full path. Parent
    // directories are created first, so names such as "sub/UPPER.JPG" work; options carries save
    // flags such as interlace.
    std::string Jpg(const std::string &rel, const vips::VImage &image,
                    vips::VOption *options = nullptr) const {
        const std::string path = (tree.path() / rel).string();
        fs::create_directories(fs::path(path).parent_path());
        image.jpegsave(path.c_str(), options);
        return path;
    }
    std::string Noise(const std::string &rel) const {
        // gaussnoise gives one band; it is cast to 8-bit and joined with two copies of itself, so
        // the saved file is an ordinary three-band colour JPEG that decodes cleanly.
        vips::VImage noise = vips::VImage::gaussnoise(200, 150).cast(VIPS_FORMAT_UCHAR);
        return Jpg(rel, noise.bandjoin({noise, noise}));
    }
    std::string Truncated(const std::string &rel) const {
        const std::string path = Noise(rel);
        // Cuts the saved file short so that decoding fails; the tests expect such a file to be
        // Damaged.
        test::Truncate(path, 0.6);
        return path;
    }
    bool Exists(const std::string &rel) const {
        // lstat rather than stat, so a dangling symlink still counts as existing and the tests can
        // prove it was left in place.
        struct stat st {};
        return ::lstat((tree.path() / rel).c_str(), &st) == 0;
    }
    // A tree with one good picture, two damaged ones and files that are never tested.
    void MakeMixedTree() {
        Noise("good.jpg");
        Truncated("cut.jpg");
        tree.write("words.gif", "not a picture\n");
        tree.write("notes.txt", "text");
        // Garbage under an extension that is never tested, so it is neither counted nor renamed.
        tree.write("skip.png", "garbage");
        // Already carries the .bad suffix; the rename test checks that it does not become
        // ".bad.bad".
        tree.write("old.jpg.bad", "garbage");
        // Garbage under a name with an extra dot; the counts in the rename test show that it is
        // not treated as a picture.
        tree.write("photo.2001.jpg", "garbage");
    }
};

TEST_F(BadImageFinderTest, TheStrictLoaderDecidesWhatIsBad) {
    const std::string good = Noise("good.jpg");
    std::string trailing = Noise("trailing.jpg");
    // Appends bytes after the end of a sound JPEG; the loader still reports it as Loaded.
    test::WriteBytes(trailing, test::ReadBytes(trailing) + "trailing bytes after the end");
    // Two 20x10 flat images stacked into one 20x20 image; saving it with a page height of 10 gives
    // a two-frame GIF.
    vips::VImage frames = test::Flat(20, 10, {255, 0, 0})
                              .join(test::Flat(20, 10, {0, 0, 255}), VIPS_DIRECTION_VERTICAL);
    const std::string animated = (tree.path() / "anim.gif").string();
    frames.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .gifsave(animated.c_str(), vips::VImage::option()->set("page_height", 10));
    tree.write("empty.jpg", "");
    const struct {
        std::string path;
        LoadResult expected;
    } cases[] = {
        {good, LoadResult::Loaded},
        {trailing, LoadResult::Loaded},
        {Jpg("cmyk.jpg", test::Flat(64, 48, {255, 0, 0, 0}, VIPS_INTERPRETATION_CMYK)),
         LoadResult::Loaded},
        {Jpg("grey.jpg", test::Flat(64, 48, {128}, VIPS_INTERPRETATION_B_W)), LoadResult::Loaded},
        {Jpg("prog.jpg", test::Flat(64, 48, {200, 100, 50}),
             vips::VImage::option()->set("interlace", true)),
         LoadResult::Loaded},
        {animated, LoadResult::Loaded},
        {Truncated("cut.jpg"), LoadResult::Damaged},
        {tree.write("words.gif", "GIF? no, words\n").string(), LoadResult::Damaged},
        {(tree.path() / "empty.jpg").string(), LoadResult::Damaged},
        {tree.mkdir("folder.jpg").string(), LoadResult::Unreadable},
        {(tree.path() / "missing.jpg").string(), LoadResult::Unreadable},
        // A sound progressive picture too large to decode within the limit cannot be
        // checked: it is left alone, never taken for a damaged one.
        {Jpg("huge-progressive.jpg", test::Flat(6000, 6000, {90, 120, 150}),
             vips::VImage::option()->set("interlace", true)),
         LoadResult::Unreadable},
    };
    // The path is streamed with each failure so that the failing case is named.
    for (const auto &c : cases)
        EXPECT_EQ(TryLoadImage(c.path), c.expected) << c.path;
}

TEST_F(BadImageFinderTest, BadFilesAreRenamedAndCounted) {
    MakeMixedTree();
    Truncated("sub/UPPER.JPG");
    tree.write("sub/fake.GIF", "nope");
    tree.write("sub/fake.JPEG", "nope");
    tree.write("sub/fake.jpe", "nope");
    tree.write("sub/fake.bmp", "nope");
    // Six files count as pictures: good.jpg, cut.jpg, words.gif and the three upper-case names in
    // sub. The match ignores case, while .jpe, .bmp, .png and .txt are never looked at. All but
    // good.jpg fail, which gives 5.
    const BadImageSearch search = FindBadImages(engine, settings);
    EXPECT_EQ(search.BadCount, 5);
    EXPECT_EQ(search.TotalImages, 6);
    EXPECT_EQ(search.CheckedImages, 6);
    for (const char *renamed :
         {"cut.jpg", "words.gif", "sub/UPPER.JPG", "sub/fake.GIF", "sub/fake.JPEG"}) {
        EXPECT_FALSE(Exists(renamed)) << renamed;
        EXPECT_TRUE(Exists(std::string(renamed) + ".bad")) << renamed;
    }
    for (const char *kept : {"good.jpg", "notes.txt", "skip.png", "old.jpg.bad", "photo.2001.jpg",
                             "sub/fake.jpe", "sub/fake.bmp"})
        EXPECT_TRUE(Exists(kept)) << kept;
    // A name that already ends in .bad is not renamed again.
    EXPECT_FALSE(Exists("old.jpg.bad.bad"));
    // Exactly one info line holds the count, progress ends at 100, and no message appears because
    // nothing was unreadable.
    EXPECT_EQ(host.infos, std::vector<std::string>{"5 Bad files found."});
    EXPECT_EQ(host.progress, 100);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(BadImageFinderTest, DeleteRemovesTheBadFilesOnly) {
    MakeMixedTree();
    settings.action = BadImageAction::Delete;
    FindBadImages(engine, settings);
    EXPECT_FALSE(Exists("cut.jpg"));
    EXPECT_FALSE(Exists("words.gif"));
    // Deleting leaves no .bad copy behind.
    EXPECT_FALSE(Exists("cut.jpg.bad"));
    for (const char *kept : {"good.jpg", "notes.txt", "old.jpg.bad", "photo.2001.jpg"})
        EXPECT_TRUE(Exists(kept)) << kept;
    EXPECT_EQ(host.infos, std::vector<std::string>{"2 Bad files found."});
}

TEST_F(BadImageFinderTest, ATakenBadNameIsNeverOverwritten) {
    Truncated("cut.jpg");
    tree.write("cut.jpg.bad", "keep me");
    // The rename target already exists, so cut.jpg keeps its name and the other file keeps its
    // content; it is still counted as bad.
    const BadImageSearch search = FindBadImages(engine, settings);
    EXPECT_EQ(search.BadCount, 1);
    EXPECT_TRUE(Exists("cut.jpg"));
    EXPECT_EQ(test::ReadFileBytes(tree.path() / "cut.jpg.bad"), "keep me");
}

TEST_F(BadImageFinderTest, UnreadableFilesAreCountedApartAndNeverTouched) {
    Truncated("cut.jpg");
    // A pipe, a dangling link and a directory with a picture extension are the three files that
    // cannot be read; even under Delete they must stay.
    ASSERT_EQ(::mkfifo((tree.path() / "pipe.jpg").c_str(), 0644), 0);
    fs::create_symlink(tree.path() / "gone.jpg", tree.path() / "dangling.jpg");
    tree.mkdir("folder.gif");
    int expectedUnreadable = 3;
    if (::geteuid() != 0) { // root reads every file whatever its permissions
        Noise("locked.jpg");
        ::chmod((tree.path() / "locked.jpg").c_str(), 0);
        ++expectedUnreadable;
    }
    settings.action = BadImageAction::Delete;
    const BadImageSearch search = FindBadImages(engine, settings);
    EXPECT_EQ(search.BadCount, 1);
    EXPECT_EQ(static_cast<int>(search.unreadable.size()), expectedUnreadable);
    for (const char *kept : {"pipe.jpg", "dangling.jpg", "folder.gif"})
        EXPECT_TRUE(Exists(kept)) << kept;
    if (expectedUnreadable == 4)
        EXPECT_TRUE(Exists("locked.jpg"));
    EXPECT_FALSE(Exists("cut.jpg"));
    EXPECT_EQ(host.infos, std::vector<std::string>{"1 Bad files found."});
    ASSERT_EQ(host.messages.size(), 1u);
    // One message carries both the number of unreadable files and their full paths.
    EXPECT_NE(
        host.messages[0].find(std::to_string(expectedUnreadable) + " files could not be read."),
        std::string::npos);
    EXPECT_NE(host.messages[0].find(tree.str() + "/dangling.jpg"), std::string::npos);
}

TEST_F(BadImageFinderTest, CancelKeepsWhatWasDoneAndStillReports) {
    Truncated("a.jpg");
    Truncated("b.jpg");
    Truncated("c.jpg");
    // The host calls this at each yield. Once the run log holds an entry, meaning the first bad
    // file has been handled, cancel is requested, so only a.jpg is renamed while the count and the
    // final info line are still reported.
    host.onYield = [&](int) {
        if (!host.runLog.empty())
            engine.run.CancelRequested = true;
    };
    const BadImageSearch search = FindBadImages(engine, settings);
    EXPECT_TRUE(search.cancelled);
    EXPECT_EQ(search.BadCount, 1);
    EXPECT_TRUE(Exists("a.jpg.bad"));
    EXPECT_TRUE(Exists("b.jpg"));
    EXPECT_TRUE(Exists("c.jpg"));
    EXPECT_EQ(host.infos, std::vector<std::string>{"1 Bad files found."});
}

TEST_F(BadImageFinderTest, AMissingOrEmptyDirectoryFindsNothing) {
    // Both a directory that does not exist and the tree with nothing in it report zero. Each time,
    // the directory in the settings gains a trailing separator.
    for (const std::string &dir : {tree.str() + "/nowhere", tree.str()}) {
        host.infos.clear();
        settings.directory = dir;
        FindBadImages(engine, settings);
        EXPECT_EQ(host.infos, std::vector<std::string>{"0 Bad files found."}) << dir;
        EXPECT_EQ(settings.directory, dir + "/");
    }
}

} // namespace
} // namespace varave
