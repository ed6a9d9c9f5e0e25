/*
 * Tests the gallery options and the settings store they are kept in. GalleryOptions is built from
 * a program folder and a home folder, gets its values from a MemoryStore through Load, and changes
 * them through SetText or SetByKey, where typing TPerpage, Row or Col can correct the typed value
 * or derive Col. QtSettingsStore keeps values in an INI file under XDG_CONFIG_HOME. Its tests
 * write through the store and then read a fresh copy of the file, so the text on disk is checked
 * byte for byte. They also cover hand-edited files and files in the older QSettings format.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/GalleryOptions.h"
#include "app/QtSettingsStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace varave {
namespace {

using test::MemoryStore;

// Each test gets a new home folder, options built on the program folder "/prog", and an empty
// in-memory store.
struct OptionsTest : ::testing::Test {
    test::TempDir home;
    GalleryOptions options{"/prog", home.str()};
    MemoryStore store;
};

// Load on an empty store reports no error and keeps every initial value: file paths are built from
// the program folder, and LastDir is the home folder.
TEST_F(OptionsTest, EmptyStoreGivesEveryInitialValue) {
    EXPECT_FALSE(options.Load(store, "varave").has_value());
    const std::pair<TextField, const char *> expected[] = {
        {TextField::Header, "/prog/header.html"},
        {TextField::Footer, "/prog/footer.html"},
        {TextField::PageLinks, "/prog/pagelinks.html"},
        {TextField::TableCode, "/prog/tablecode.html"},
        {TextField::Width, "160"},
        {TextField::Height, "160"},
        {TextField::Startname, "th_"},
        {TextField::Endname, ".html"},
        {TextField::TPerpage, "20"},
        {TextField::MainName, "index"},
        {TextField::ImagePage, "img_"},
        {TextField::VaravePage, "varave_"},
        {TextField::Row, "5"},
        {TextField::Col, "4"},
        {TextField::JpegQuality, "75"},
    };
    for (const auto &[field, value] : expected)
        EXPECT_EQ(options.text(field), value);
    // Every option box starts ticked.
    for (int i = 0; i < kOptionBoxCount; ++i)
        EXPECT_TRUE(options.box(i)) << i;
    EXPECT_TRUE(options.checked(CheckField::RemoveOld));
    EXPECT_TRUE(options.checked(CheckField::DirNames));
    EXPECT_TRUE(options.checked(CheckField::IncludeSubdirs));
    EXPECT_EQ(options.text(TextField::LastDir), home.str());
}

// Each case starts from fresh options with Col set to 9, then types one field. Then it checks
// TPerpage, Row and Col.
TEST_F(OptionsTest, CorrectionsOnTyping) {
    struct Case {
        TextField field;
        const char *typed;
        const char *tperpage, *row, *col;
    };
    // Col is derived as TPerpage divided by Row and cut to a whole number: 30 / 5 gives 6, 7 / 5
    // gives 1, 3 / 5 gives 0, 12.5 / 5 gives 2. A TPerpage that is empty or not a number goes back
    // to 20, and Col is derived again, giving 4. An empty Row goes back to 5, and an empty or
    // non-numeric Col goes back to 4.
    const Case cases[] = {
        {TextField::TPerpage, "abc", "20", "5", "4"},
        {TextField::TPerpage, "30", "30", "5", "6"},
        {TextField::TPerpage, "7", "7", "5", "1"},
        {TextField::TPerpage, "3", "3", "5", "0"},
        {TextField::TPerpage, "", "20", "5", "4"},
        {TextField::TPerpage, "12.5", "12.5", "5", "2"},
        {TextField::Row, "", "20", "5", "4"},
        {TextField::Col, "", "20", "5", "4"},
        {TextField::Col, "x", "20", "5", "4"},
    };
    for (const auto &c : cases) {
        GalleryOptions o("/prog", home.str());
        o.SetText(TextField::Col, "9"); // something the TPerpage handling must replace
        o.SetText(c.field, c.typed);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(o.text(TextField::TPerpage), c.tperpage);
        EXPECT_EQ(o.text(TextField::Row), c.row);
        // After a Row entry, Col is not checked.
        if (c.field != TextField::Row) {
            EXPECT_EQ(o.text(TextField::Col), c.col);
        }
    }
}

// Width is not corrected, so an empty entry stays empty. boxWidth still gives the last number
// typed (200), and boxHeight follows Height.
TEST_F(OptionsTest, WidthIsNotCorrectedAndTheBoxKeepsTheLastNumber) {
    options.SetText(TextField::Width, "200");
    options.SetText(TextField::Width, "");
    EXPECT_EQ(options.text(TextField::Width), "");
    EXPECT_EQ(options.boxWidth(), 200);
    options.SetText(TextField::Height, "90");
    EXPECT_EQ(options.boxHeight(), 90);
}

// A TPerpage of 1e9 leaves both Row and the hand-set Col of 7 unchanged.
TEST_F(OptionsTest, TooLargeTPerpageLeavesColAsItWas) {
    options.SetText(TextField::Col, "7");
    options.SetText(TextField::TPerpage, "1e9");
    EXPECT_EQ(options.text(TextField::Row), "5");
    EXPECT_EQ(options.text(TextField::Col), "7");
}

// The stored Row 3 and Col 10 stay after loading, although 30 / 5 would derive Col 6.
TEST_F(OptionsTest, StoredRowAndColWinOverTheDerivedOnes) {
    store.Set("TPerpage", "30");
    store.Set("Row", "3");
    store.Set("Col", "10");
    options.Load(store, "varave");
    EXPECT_EQ(options.text(TextField::TPerpage), "30");
    EXPECT_EQ(options.text(TextField::Row), "3");
    EXPECT_EQ(options.text(TextField::Col), "10");
}

// "yes" gives error 13 (Type mismatch). "3" and "-1" give error 380 (Invalid property value).
// Either one ends the load at opt3.
TEST_F(OptionsTest, LoadingStopsAtTheFirstBadCheckValue) {
    struct Case {
        const char *key, *value;
        int number;
        const char *description;
    };
    const Case cases[] = {{"opt3", "yes", 13, "Type mismatch"},
                          {"opt3", "3", 380, "Invalid property value"},
                          {"opt3", "-1", 380, "Invalid property value"}};
    for (const auto &c : cases) {
        MemoryStore s;
        s.Set("Startname", "pic_");
        s.Set(c.key, c.value);
        GalleryOptions o("/prog", home.str());
        const auto error = o.Load(s, "varave");
        ASSERT_TRUE(error.has_value()) << c.value;
        EXPECT_EQ(error->number(), c.number);
        EXPECT_EQ(error->description(), c.description);
        // Values loaded before the bad key are kept. Boxes from opt3 on are left false and LastDir
        // empty, unlike the values that loading an empty store leaves.
        EXPECT_EQ(o.text(TextField::Startname), "pic_"); // loaded before the error
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(o.box(i));
        for (int i = 3; i < kOptionBoxCount; ++i)
            EXPECT_FALSE(o.box(i));                // design values
        EXPECT_EQ(o.text(TextField::LastDir), ""); // no folder selected
    }
}

// A stored 2 loads without error as box state 2, which box() does not count as ticked.
TEST_F(OptionsTest, CheckValueTwoIsGreyedNotTicked) {
    store.Set("opt2", "2");
    EXPECT_FALSE(options.Load(store, "varave").has_value());
    EXPECT_EQ(options.boxState(2), 2);
    EXPECT_FALSE(options.box(2));
}

// A stored LastDir that names no existing folder is replaced by the home folder.
TEST_F(OptionsTest, MissingLastDirFallsBackToHome) {
    store.Set("LastDir", "/no/such/folder");
    options.Load(store, "varave");
    EXPECT_EQ(options.text(TextField::LastDir), home.str());
}

// Save writes the text and check keys in this fixed order and then opt0 up to the last box.
// JpegQuality is not written even after it was changed, and neither are IncludeSubdirs and
// LastDir.
TEST_F(OptionsTest, SavesInTheWindowOrderWithoutQualityOrSubdirs) {
    options.Load(store, "varave");
    MemoryStore out;
    options.SetText(TextField::JpegQuality, "25");
    options.Save(out, "varave");
    std::vector<std::string> expected = {"Header",    "Footer",    "Width",      "Height",
                                         "Startname", "Endname",   "TPerpage",   "MainName",
                                         "PageLinks", "ImagePage", "VaravePage", "RemoveOld",
                                         "Row",       "Col",       "TableCode",  "DirNames"};
    for (int i = 0; i < kOptionBoxCount; ++i)
        expected.push_back("opt" + std::to_string(i));
    EXPECT_EQ(out.writeOrder, expected);
}

// SetByKey runs the same change handling as typing: TPerpage 30 derives Col 6. opt16 is accepted
// but opt17 is not, and LastDir cannot be set by key; both throw invalid_argument. A box or check
// given "yes", or a check given 2, throws Error, although a stored opt2 of 2 loads as greyed.
TEST_F(OptionsTest, SetByKeyRunsTheChangeHandlingAndRejectsBadInput) {
    options.SetByKey("TPerpage", "30");
    EXPECT_EQ(options.text(TextField::Col), "6");
    options.SetByKey("Col", "3");
    EXPECT_EQ(options.text(TextField::Col), "3");
    options.SetByKey("opt16", "0");
    EXPECT_FALSE(options.box(16));
    options.SetByKey("RemoveOld", "0");
    EXPECT_FALSE(options.checked(CheckField::RemoveOld));
    EXPECT_THROW(options.SetByKey("opt17", "1"), std::invalid_argument);
    EXPECT_THROW(options.SetByKey("LastDir", "/"), std::invalid_argument);
    EXPECT_THROW(options.SetByKey("opt1", "yes"), Error);
    EXPECT_THROW(options.SetByKey("DirNames", "2"), Error);
}

// Points the store at a configuration folder of its own for one test. QSettings
// keeps the contents of a file it has seen in memory, so Read parses a copy of the
// file at a path never seen before: what is checked is the text on disk.
struct QtSettingsStoreTest : ::testing::Test {
    // The configuration folder that the store writes into for the whole test.
    test::TempDir config;
    // Each Read makes one more folder with a copy of the file; they are kept until the test ends.
    std::vector<std::unique_ptr<test::TempDir>> copies;
    QtSettingsStore store;
    // The variable is set before any store call, so even the first Write goes to this test's
    // folder.
    QtSettingsStoreTest() { UseConfig(config); }
    ~QtSettingsStoreTest() override { ::unsetenv("XDG_CONFIG_HOME"); }
    static void UseConfig(const test::TempDir &dir) {
        ::setenv("XDG_CONFIG_HOME", dir.str().c_str(), 1);
    }
    // The file the store writes for the application name "varave".
    std::filesystem::path File() const { return config.path() / "varave" / "varave.ini"; }
    // The environment is switched back to `config` after reading, so later writes still go to the
    // real file.
    std::optional<std::string> Read(const std::string &section, const std::string &key) {
        copies.push_back(std::make_unique<test::TempDir>());
        copies.back()->write("varave/varave.ini", test::ReadFileBytes(File()));
        UseConfig(*copies.back());
        const auto value = store.Read("varave", section, key);
        UseConfig(config);
        return value;
    }
    // A missing key reads as "<absent>", so it can be compared with the expected strings.
    std::string Read(const std::string &key) { return Read("Main", key).value_or("<absent>"); }
};

// Before anything is written, the key is absent. Each value (padding, separators, quotes,
// backslashes, leading @ or #, brackets, control bytes, an embedded NUL and non-ASCII bytes) must
// come back unchanged both from the file on disk and from the store itself.
TEST_F(QtSettingsStoreTest, KeepsValuesByteForByteUnderXdgConfigHome) {
    EXPECT_FALSE(store.Read("varave", "Main", "Startname").has_value());
    const std::string values[] = {"  spaced  ",
                                  "",
                                  " ",
                                  "a, b",
                                  "a,b",
                                  "x=y;z",
                                  "quote\"d",
                                  "\"q\"",
                                  "100%",
                                  "\xC3\xBCn\xC3\xAF",
                                  "\xE9t\xE9",
                                  "\xFF\xFE",
                                  "back\\slash\\",
                                  "\\x41",
                                  "@at",
                                  "@@",
                                  "@ x ",
                                  "#hash",
                                  "[br]",
                                  "tab\there",
                                  "line\nbreak\r",
                                  std::string("n\0l", 3),
                                  "\x01\x1F"
                                  "f\x7F"};
    for (const std::string &value : values) {
        ASSERT_TRUE(store.Write("varave", "Main", "Startname", value));
        EXPECT_EQ(Read("Startname"), value);
        EXPECT_EQ(store.Read("varave", "Main", "Startname"), std::optional<std::string>(value));
    }
    // Without a stored PPName, DisplayName gives a fixed name; once PPName is written, that value
    // is used instead.
    EXPECT_EQ(DisplayName(store), "Pictorell");
    store.Write("varave", "Main", "PPName", "My Gallery");
    EXPECT_EQ(DisplayName(store), "My Gallery");
    EXPECT_EQ(Read("PPName"), "My Gallery");
}

TEST_F(QtSettingsStoreTest, AValueStoredAsItStandsIsNotWrittenAgain) {
    // Each write replaces and flushes the whole file; the window's opening and closing
    // store dozens of unchanged values, so those leave the file as it is.
    ASSERT_TRUE(store.Write("varave", "Main", "Startname", "th_"));
    // The file's inode number. A write that replaces the file gives it a new inode, while a
    // skipped write keeps the old one.
    const auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(File().c_str(), &st), 0);
        return st.st_ino;
    };
    const auto before = inode();
    ASSERT_TRUE(store.Write("varave", "Main", "Startname", "th_"));
    EXPECT_EQ(inode(), before);
    // Adding a single trailing space counts as a change, so the file is replaced.
    ASSERT_TRUE(store.Write("varave", "Main", "Startname", "th_ "));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(Read("Startname"), "th_ ");
}

// The file starts with a byte order mark, uses CR LF line ends, and has a comment line and two
// malformed lines. It also has a second section that uses the same key.
TEST_F(QtSettingsStoreTest, HandEditedValuesReadBackAsTheyStand) {
    config.write("varave/varave.ini",
                 "\xEF\xBB\xBF[Main]\r\n" // saved by an editor that marks the byte order
                 "; written by hand\r\n"
                 "Startname=a,b\r\n"
                 "Endname = x, y \r\n"
                 "MainName=\r\n"
                 "Header=\"  q  \"\r\n"
                 "Footer=quote\\\"d\r\n"
                 "ImagePage=C:\\pics\r\n"
                 "VaravePage=@@at\r\n"
                 "Width=\xE9t\xE9\r\n"
                 "=no key\r\n"
                 "no equals sign\r\n"
                 "[EditOptions]\r\n"
                 "Startname=other section\r\n");
    // Spaces around the equals sign are trimmed, but quotes keep their inner spaces. A backslash
    // before a quote is removed, a lone backslash in a path stays, and "@@" reads as "@". Lines
    // without a key or an equals sign yield nothing.
    const std::pair<const char *, const char *> expected[] = {
        {"Startname", "a,b"},  {"Endname", "x, y"},    {"MainName", ""},
        {"Header", "  q  "},   {"Footer", "quote\"d"}, {"ImagePage", "C:\\pics"},
        {"VaravePage", "@at"}, {"Width", "\xE9t\xE9"}, {"Height", "<absent>"}};
    for (const auto &[key, value] : expected)
        EXPECT_EQ(store.Read("varave", "Main", key).value_or("<absent>"), value) << key;
    EXPECT_EQ(store.Read("varave", "EditOptions", "Startname"), "other section");

    // Writing one key keeps every other value as it was.
    ASSERT_TRUE(store.Write("varave", "Main", "Height", "90"));
    // After Height is written, every other value and the second section read back from disk as
    // they were.
    for (const auto &[key, value] : expected) {
        if (std::string(key) != "Height") {
            EXPECT_EQ(Read(key), value) << key;
        }
    }
    EXPECT_EQ(Read("Height"), "90");
    EXPECT_EQ(Read("EditOptions", "Startname"), "other section");
}

TEST_F(QtSettingsStoreTest, FilesWrittenByEarlierVersionsReadAsBefore) {
    // Text as earlier versions stored it through QSettings' own INI format.
    config.write("varave/varave.ini", "[Main]\n"
                                      "k0=plain\n"
                                      "k1=\"  spaced  \"\n"
                                      "k2=\n"
                                      "k3=\"a, b\"\n"
                                      "k4=quote\\\"d\n"
                                      "k5=\\\"q\\\"\n"
                                      "k6=\"x=y\"\n"
                                      "k7=\"semi;colon\"\n"
                                      "k8=100%\n"
                                      "k9=\xC3\xBCn\xC3\xAF\n"
                                      "k10=back\\\\slash\n"
                                      "k11=@@at\n"
                                      "k12=tab\\there\n"
                                      "k13=line\\nbreak\n"
                                      "k14=#hash\n"
                                      "k15=[br]\n");
    const char *values[] = {
        "plain",       "  spaced  ", "",           "a, b",        "quote\"d",
        "\"q\"",       "x=y",        "semi;colon", "100%",        "\xC3\xBCn\xC3\xAF",
        "back\\slash", "@at",        "tab\there",  "line\nbreak", "#hash",
        "[br]"};
    // Keys k0 to k15 are read in order and compared with the values below. The quoting, the
    // doubled backslash, the \t and \n escapes and "@@" are all undone.
    int i = 0;
    for (const char *value : values)
        EXPECT_EQ(Read("k" + std::to_string(i++)), value);
}

} // namespace
} // namespace varave
