/*
 * Tests the settings side of the editor on a MemoryStore, without any window: SetDefaultColors
 * writes the default colour table of twenty groups, and LoadEditorColors reads the stored values
 * back into the global EditorColors table. The conversion helpers FontStyleNumber, ToBoolean and
 * ReadEditorDisplayOptions turn stored text into numbers and switches, or raise an Error carrying
 * a number. Several tests change the shared global table, and one resets it to
 * kDefaultEditorColors before finishing.
 */
#include <gtest/gtest.h>

#include "app/EditorSettings.h"
#include "core/Error.h"
#include "support/EngineFixture.h"

namespace varave {
namespace {

using test::MemoryStore;

std::string Stored(const MemoryStore &store, const std::string &key) {
    // "<absent>" lets a missing key show up in a failed comparison as distinct from stored empty
    // text.
    return store.Read("varave", "EditOptions", key).value_or("<absent>");
}

TEST(EditorSettings, FreshStoreGetsTheDefaultTableInOrder) {
    MemoryStore store;
    SetDefaultColors(store);

    // Keys run from c0a to c19c, a group number followed by a, b and c for its three fields, and
    // Saved is written last.
    std::vector<std::string> expectedOrder;
    for (int i = 0; i < 20; ++i)
        for (char v : {'a', 'b', 'c'})
            expectedOrder.push_back("c" + std::to_string(i) + v);
    expectedOrder.push_back("Saved");
    EXPECT_EQ(store.writeOrder, expectedOrder);
    // 20 groups times 3 fields gives 60 colour keys, plus Saved makes 61.
    EXPECT_EQ(store.values.size(), 61u);
    EXPECT_EQ(Stored(store, "Saved"), "1");

    // A few rows of the table spelled out, as decimal text.
    EXPECT_EQ(Stored(store, "c0a"), "0");
    EXPECT_EQ(Stored(store, "c0b"), "65535");
    EXPECT_EQ(Stored(store, "c1a"), "16777215");
    EXPECT_EQ(Stored(store, "c1b"), "32768");
    EXPECT_EQ(Stored(store, "c1c"), "2");
    EXPECT_EQ(Stored(store, "c4b"), "16777152");
    EXPECT_EQ(Stored(store, "c7a"), "8421504");
    EXPECT_EQ(Stored(store, "c11b"), "12583104");
    EXPECT_EQ(Stored(store, "c12b"), "128");
    EXPECT_EQ(Stored(store, "c12c"), "1");
    EXPECT_EQ(Stored(store, "c19b"), "8388736");

    // Clearing the table first proves that every group comes from the store rather than from
    // earlier contents.
    EditorColors() = {};
    LoadEditorColors(store);
    EXPECT_EQ(EditorColors(), kDefaultEditorColors);
}

TEST(EditorSettings, EditedValueIsResetAtTheNextStart) {
    MemoryStore store;
    SetDefaultColors(store);
    store.Write("varave", "EditOptions", "c5b", "123");
    store.Write("varave", "EditOptions", "c9c", "4");

    // SetDefaultColors overwrites existing keys instead of filling only the missing ones, so
    // edited values do not survive a restart.
    SetDefaultColors(store); // the next start
    LoadEditorColors(store);
    EXPECT_EQ(Stored(store, "c5b"), "16711680");
    EXPECT_EQ(EditorColors()[5].b, 16711680);
    EXPECT_EQ(EditorColors()[9].c, 0);
}

TEST(EditorSettings, LoadingReadsStoredValuesAndRefusesText) {
    MemoryStore store;
    store.Write("varave", "EditOptions", "c3a", "-5");
    // "-5" is kept as is with no range check, and "2.5" becomes 2 by rounding half to even.
    store.Write("varave", "EditOptions", "c3b", "2.5"); // rounds half to even
    LoadEditorColors(store);
    EXPECT_EQ(EditorColors()[3], (ColorGroup{-5, 2, 0}));
    EXPECT_EQ(EditorColors()[0], (ColorGroup{0, 0, 0})); // absent keys read as "0"

    // A failed load must leave the whole table exactly as it was, not partly updated.
    const ColorTable before = EditorColors();
    store.Write("varave", "EditOptions", "c10b", "blue");
    try {
        LoadEditorColors(store);
        FAIL() << "a non-numeric colour must raise an error";
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), 13);
    }
    EXPECT_EQ(EditorColors(), before);
    EditorColors() = kDefaultEditorColors;
}

TEST(EditorSettings, FontStyleNumbers) {
    // Only 0 to 4 pass through unchanged; anything else, negative or large, becomes 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2},  {3, 3},
                                         {4, 4}, {5, 0}, {-1, 0}, {100, 0}};
    for (const auto &[stored, passed] : cases)
        EXPECT_EQ(FontStyleNumber(stored), passed) << stored;
}

TEST(EditorSettings, BooleanText) {
    // Numeric text counts as true when non-zero; True and False are accepted in any letter case
    // and with surrounding spaces.
    const std::pair<const char *, bool> accepted[] = {
        {"0", false},   {"1", true},      {"-1", true},   {"2", true},        {"0.0", false},
        {"True", true}, {"false", false}, {"TRUE", true}, {" False ", false},
    };
    for (const auto &[text, value] : accepted)
        EXPECT_EQ(ToBoolean(text), value) << text;
    // Empty text, words other than true and false, and numbers with trailing characters all raise
    // error 13.
    for (const char *text : {"abc", "", "yes", "1x"}) {
        try {
            ToBoolean(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const Error &error) {
            EXPECT_EQ(error.number(), 13) << text;
        }
    }
}

TEST(EditorSettings, DisplayOptionsWithDefaultsAndStoredValues) {
    MemoryStore store;
    // An empty store yields the defaults: highlight 1, line numbers and smooth scrolling on, the
    // other two switches off.
    const EditorDisplayOptions defaults = ReadEditorDisplayOptions(store);
    EXPECT_EQ(defaults.highlight, 1);
    EXPECT_TRUE(defaults.lineNumbers);
    EXPECT_FALSE(defaults.leftMargin);
    EXPECT_FALSE(defaults.whiteSpace);
    EXPECT_TRUE(defaults.smoothScroll);

    store.Write("varave", "EditOptions", "Highlight", "2");
    store.Write("varave", "EditOptions", "linenumber", "False");
    // Any non-zero number, such as 7, switches the option on.
    store.Write("varave", "EditOptions", "leftmargin", "7");
    store.Write("varave", "EditOptions", "whitespace", "True");
    store.Write("varave", "EditOptions", "smoothscroll", "0");
    const EditorDisplayOptions stored = ReadEditorDisplayOptions(store);
    EXPECT_EQ(stored.highlight, 2);
    EXPECT_FALSE(stored.lineNumbers);
    EXPECT_TRUE(stored.leftMargin);
    EXPECT_TRUE(stored.whiteSpace);
    EXPECT_FALSE(stored.smoothScroll);

    // 40000 is above 32767, the largest signed 16-bit value, so reading raises error 6 instead of
    // wrapping around.
    store.Write("varave", "EditOptions", "Highlight", "40000"); // not a 16-bit number
    try {
        ReadEditorDisplayOptions(store);
        FAIL();
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), 6);
    }
}

} // namespace
} // namespace varave
