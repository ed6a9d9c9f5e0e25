#include <gtest/gtest.h>

#include <filesystem>

#include "support/EngineFixture.h"
#include "tools/BadImageFinder.h"
#include "tools/DirectoryMap.h"
#include "tools/IndexFiles.h"

namespace varave {
namespace {

namespace fs = std::filesystem;

struct ToolRootsTest : ::testing::Test, test::EngineFixture {};

// An empty root would become "/" (the whole file system) and a root with a line break
// would be read back from dirs.txt as two other folders: every tool refuses both
// before it lists or writes anything.
TEST_F(ToolRootsTest, NoToolWorksOnAnEmptyRootOrOneWithALineBreak) {
    tree.write("bad.jpg", "garbage");
    tree.write("a/th_1.jpg", "x");
    const std::string split = tree.str() + "/x\n" + tree.str();
    fs::create_directories(split);
    for (const std::string &root : {std::string(), split + "/"}) {
        host.errors.clear();
        IndexSettings index = InitialIndexSettings(options);
        index.root = root;
        EXPECT_TRUE(CreateIndexFiles(engine, index).badRoot);
        EXPECT_EQ(CreateDirectoryMap(engine, {root, tree.str() + "/map.html"}),
                  MapOutcome::BadRoot);
        BadImageSettings finder{root, BadImageAction::Delete};
        EXPECT_TRUE(FindBadImages(engine, finder).badRoot);

        ASSERT_EQ(host.errors.size(), 3u);
        EXPECT_EQ(host.errors[0].first, root.empty() ? 76 : 52);
        EXPECT_TRUE(fs::exists(tree.path() / "bad.jpg"));
        EXPECT_FALSE(fs::exists(tree.path() / "indexpage1.html"));
        EXPECT_FALSE(fs::exists(tree.path() / "map.html"));
        EXPECT_FALSE(fs::exists(programDir.path() / "dirs.txt"));
        EXPECT_TRUE(host.infos.empty());
    }
}

} // namespace
} // namespace varave
