/*
 * Holds the editor's colour table: a built-in default table, one process-wide copy that starts at
 * those defaults, and functions that write the defaults to the settings store and read them back
 * under keys "c<group><a|b|c>". kColorGroupSlots says where each group's three values go in the
 * editing control. The display options are read separately, through ToBoolean, which accepts
 * "true" or "false" in any letter case or any number. A value that does not convert throws Error
 * out of the reading function.
 */
#include "app/EditorSettings.h"

#include <algorithm>
#include <cctype>

#include "core/Error.h"
#include "core/Numbers.h"

namespace varave {

// Rows are indexed by group number, the same index that ColorKey and kColorGroupSlots use.
const ColorTable kDefaultEditorColors = {{
    {0, 65535, 0},           // 0
    {16777215, 32768, 2},    // 1
    {0, 16777215, 0},        // 2
    {0, 16777215, 0},        // 3
    {0, 16777152, 0},        // 4
    {16777215, 16711680, 1}, // 5
    {0, 8421504, 0},         // 6
    {8421504, 16777215, 0},  // 7
    {16777215, 0, 0},        // 8
    {16777215, 255, 0},      // 9
    {16777215, 16711680, 0}, // 10
    {16777215, 12583104, 0}, // 11
    {16777215, 128, 1},      // 12
    {16777215, 255, 0},      // 13
    {16777215, 16711680, 0}, // 14
    {16777215, 0, 1},        // 15
    {16777215, 0, 0},        // 16
    {0, 16777215, 0},        // 17
    {0, 8388736, 0},         // 18
    {0, 8388736, 0},         // 19
}};

// Paired colour slots 4-27 are a foreground (even) and its background (odd); the
// font-style slot of a pair is (foreground slot - 4) / 2. The three tag groups 12, 13
// and 14 follow the same rule. Group 17's foreground lands on slot 0, which is set
// to the paper colour right after.
const std::array<ColorGroupSlots, kColorGroupCount> kColorGroupSlots = {{
    {2, 3, -1},   // 0
    {14, 15, 5},  // 1
    {28, -1, -1}, // 2
    {29, -1, -1}, // 3
    {30, -1, -1}, // 4
    {8, 9, 2},    // 5
    {1, -1, -1},  // 6
    {26, 27, 11}, // 7
    {6, 7, 1},    // 8
    {10, 11, 3},  // 9
    {12, 13, 4},  // 10
    {16, 17, 6},  // 11
    {22, 23, 9},  // 12
    {20, 21, 8},  // 13
    {24, 25, 10}, // 14
    {18, 19, 7},  // 15
    {4, 5, 0},    // 16
    {0, -1, -1},  // 17
    {-1, -1, -1}, // 18
    {-1, -1, -1}, // 19
}};

// A function-local static is built from the defaults on the first call, so any caller before
// LoadEditorColors sees the defaults. Returning a reference lets LoadEditorColors replace the
// whole table with one assignment.
ColorTable &EditorColors() {
    static ColorTable table = kDefaultEditorColors;
    return table;
}

// Plain concatenation: ColorKey(12, 'c') gives "c12c", and ColorKey(3, 'b') gives "c3b".
std::string ColorKey(int group, char value) {
    return "c" + std::to_string(group) + value;
}

// Writes the 20 groups in order, each as a, b, c. WriteSetting's result is not checked, so one
// failed key does not stop the rest.
void SetDefaultColors(SettingsStore &store) {
    for (int i = 0; i < kColorGroupCount; ++i) {
        const ColorGroup &row = kDefaultEditorColors[i];
        WriteSetting(store, kApplicationName, kEditorSection, ColorKey(i, 'a'),
                     std::to_string(row.a));
        WriteSetting(store, kApplicationName, kEditorSection, ColorKey(i, 'b'),
                     std::to_string(row.b));
        WriteSetting(store, kApplicationName, kEditorSection, ColorKey(i, 'c'),
                     std::to_string(row.c));
    }
    // "Saved" goes last, after all 60 colour keys have been written.
    WriteSetting(store, kApplicationName, kEditorSection, "Saved", "1");
}

namespace {

// A missing key reads as "0", so an absent colour becomes 0 and an absent font style becomes style
// 0.
std::int32_t ReadColorValue(const SettingsStore &store, int group, char value) {
    return ToInt32(
        ReadSetting(store, kApplicationName, kEditorSection, ColorKey(group, value), "0"));
}

std::string ReadOption(const SettingsStore &store, const char *key, const char *fallback) {
    return ReadSetting(store, kApplicationName, kEditorSection, key, fallback);
}

// Only spaces and tabs are dropped; all-blank text gives "". Example: " True\t" becomes "True".
std::string Trimmed(const std::string &text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

// The table is zero-initialised, and EditorColors() is assigned only once all 60 reads have
// succeeded.
void LoadEditorColors(const SettingsStore &store) {
    // Read the whole table first, so a bad value leaves the record as it was.
    ColorTable loaded{};
    for (int i = 0; i < kColorGroupCount; ++i)
        loaded[i] = {ReadColorValue(store, i, 'a'), ReadColorValue(store, i, 'b'),
                     ReadColorValue(store, i, 'c')};
    EditorColors() = loaded;
}

// Out-of-range values fall back to normal: 5 gives 0 and -1 gives 0, while 3 stays 3.
int FontStyleNumber(std::int32_t stored) {
    return stored >= 0 && stored <= 4 ? int(stored) : 0;
}

// " FALSE " gives false, "2" gives true, "0" gives false, and "yes" throws kTypeMismatch. The
// number is parsed from the original text, not the trimmed, lowered word.
bool ToBoolean(const std::string &text) {
    const std::string word = Lowered(Trimmed(text));
    if (word == "true")
        return true;
    if (word == "false")
        return false;
    const auto number = ParseNumber(text);
    if (!number)
        throw Error(kTypeMismatch);
    return *number != 0;
}

std::int16_t ReadHighlightOption(const SettingsStore &store) {
    return ToInt16(ReadOption(store, "Highlight", "1"));
}

// Options are read in field order. The first conversion that throws abandons the rest, so no
// partly filled options are returned.
EditorDisplayOptions ReadEditorDisplayOptions(const SettingsStore &store) {
    EditorDisplayOptions options;
    options.highlight = ReadHighlightOption(store);
    options.lineNumbers = ToBoolean(ReadOption(store, "linenumber", "1"));
    options.leftMargin = ToBoolean(ReadOption(store, "leftmargin", "0"));
    options.whiteSpace = ToBoolean(ReadOption(store, "whitespace", "0"));
    options.smoothScroll = ToBoolean(ReadOption(store, "smoothscroll", "1"));
    return options;
}

} // namespace varave
