/*
 * Checks how the options decide which file names count as generated. A generated name is a prefix
 * or main-page name joined to the extension its kind uses. The defaults are "th_" with ".jpg",
 * "img_" and "varave_" with ".html", and "index.html". Matching ignores letter case. Emptying a
 * setting turns off matching for every kind that uses it and drops that kind's example name.
 */
#include <gtest/gtest.h>

#include "app/GalleryOptions.h"
#include "core/GeneratedNames.h"
#include "support/EngineFixture.h"

namespace varave {
namespace {

using Lines = std::vector<std::string>;

struct GeneratedNamesTest : ::testing::Test, test::EngineFixture {};

// A prefix alone ("th_"), a prefix with another kind's extension ("img_cat.jpg"), or a near
// extension (".jpeg", ".htm") is not enough. Text before or after a full name ("myindex.html",
// "index.html.bak") also stops the match.
TEST_F(GeneratedNamesTest, APrefixAndTheExtensionOfItsKindBothMatter) {
    const struct {
        const char *name;
        bool generated;
    } cases[] = {
        {"th_cat.jpg", true},    {"TH_Dog.JPG", true},      {"img_cat.html", true},
        {"varave_1.html", true}, {"index.html", true},      {"INDEX.HTML", true},
        {"IMG_0001.JPG", false}, {"index.php", false},      {"indexes.txt", false},
        {"cat.jpg", false},      {"notes", false},          {"th_", false},
        {"myindex.html", false}, {"th_cat.jpeg", false},    {"th_cat.gif", false},
        {"img_cat.jpg", false},  {"index.html.bak", false}, {"varave_1.htm", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsAnyGeneratedName(options, c.name), c.generated) << c.name;
    // The kind-specific check matches only the kind asked for, so a thumbnail name is not a
    // main-page name.
    EXPECT_TRUE(IsGeneratedName(options, GeneratedKind::Thumbnail, "th_cat.jpg"));
    EXPECT_FALSE(IsGeneratedName(options, GeneratedKind::MainPage, "th_cat.jpg"));
}

TEST_F(GeneratedNamesTest, EmptyOptionsMatchNothingAndLeaveTheirExampleOut) {
    // The examples come in a fixed order: main page, thumbnail, picture page, then the varave
    // page.
    EXPECT_EQ(GeneratedNameExamples(options),
              (Lines{"index.html", "th_name.jpg", "img_name.html", "varave_name.html"}));

    options.SetText(TextField::Startname, "");
    EXPECT_FALSE(IsAnyGeneratedName(options, "cat.jpg"));
    EXPECT_EQ(GeneratedNameExamples(options),
              (Lines{"index.html", "img_name.html", "varave_name.html"}));

    // Emptying Endname removes the main page and both page kinds together, so the main page's name
    // is also built from Endname.
    options.SetText(TextField::Endname, "");
    EXPECT_FALSE(IsAnyGeneratedName(options, "index.php"));
    EXPECT_FALSE(IsAnyGeneratedName(options, "img_x"));
    EXPECT_EQ(GeneratedNameExamples(options), Lines{});

    options.SetText(TextField::Startname, "Small-");
    options.SetText(TextField::Endname, ".HTM");
    options.SetText(TextField::MainName, "gallery");
    // Custom values are matched regardless of case. The examples keep the case as typed, as in
    // "gallery.HTM" and "Small-name.jpg".
    EXPECT_TRUE(IsAnyGeneratedName(options, "small-x.jpg"));
    EXPECT_TRUE(IsAnyGeneratedName(options, "Gallery.htm"));
    // With Endname ".HTM", ".html" is a different extension and no longer matches.
    EXPECT_FALSE(IsAnyGeneratedName(options, "gallery.html"));
    EXPECT_EQ(GeneratedNameExamples(options),
              (Lines{"gallery.HTM", "Small-name.jpg", "img_name.HTM", "varave_name.HTM"}));
}

} // namespace
} // namespace varave
