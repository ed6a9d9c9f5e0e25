// The template editor's appearance in the settings store (application "varave",
// section "EditOptions"): the colour table of twenty groups, rewritten with its
// defaults at every start, and the display options read each time an editor opens.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/SettingsStore.h"

namespace varave {

inline constexpr const char *kEditorSection = "EditOptions";

// One row of the colour table. Colours are 0x00BBGGRR (red in the low byte).
struct ColorGroup {
    std::int32_t a; // background colour
    std::int32_t b; // foreground colour
    std::int32_t c; // font style number, 0-4
    bool operator==(const ColorGroup &) const = default;
};

inline constexpr int kColorGroupCount = 20;
using ColorTable = std::array<ColorGroup, kColorGroupCount>;

// The table SetDefaultColors writes.
extern const ColorTable kDefaultEditorColors;

// The process-wide colour table. It holds the defaults until LoadEditorColors fills it.
ColorTable &EditorColors();

// Writes the 60 keys "c0a" ... "c19c" with the defaults, then "Saved" = "1".
void SetDefaultColors(SettingsStore &store);

// Reads the 60 keys (default "0") into EditorColors(). Throws Error 13 for a value
// that is not a number and Error 6 for one that does not fit 32 bits.
void LoadEditorColors(const SettingsStore &store);

// The store key of a group's value: ColorKey(3, 'b') is "c3b".
std::string ColorKey(int group, char value);

// Where the editing control takes each group's values: the colour slot (0-30) fed by
// b and by a, and the font-style slot (0-11) fed by c; -1 where the value feeds none.
struct ColorGroupSlots {
    int foregroundSlot; // from b
    int backgroundSlot; // from a
    int fontStyleSlot;  // from c
};
extern const std::array<ColorGroupSlots, kColorGroupCount> kColorGroupSlots;

inline constexpr int kColorSlotCount = 31;
inline constexpr int kFontStyleSlotCount = 12;
// The colour that slot 0 (the paper) always gets after the table is applied.
inline constexpr std::int32_t kPaperColor = 16777215;

// Font style numbers as the control takes them: 0 normal, 1 bold, 2 italic,
// 3 underline, 4 bold italic; any other stored value counts as 0.
int FontStyleNumber(std::int32_t stored);

// The display options, read afresh each time an editor opens.
struct EditorDisplayOptions {
    std::int16_t highlight = 1; // 0 none, 1 the caret line, other values: leave it
    bool lineNumbers = true;
    bool leftMargin = false;
    bool whiteSpace = false;
    bool smoothScroll = true;
};

// Reads "Highlight", "linenumber", "leftmargin", "whitespace" and "smoothscroll" in this
// order. Throws Error 13 (or 6) for a value that does not convert.
EditorDisplayOptions ReadEditorDisplayOptions(const SettingsStore &store);

// "Highlight" alone, as a 16-bit number (default "1"); throws like the above.
std::int16_t ReadHighlightOption(const SettingsStore &store);

// Text to Boolean: "0" is false, any other number is true, and "True" / "False" are
// accepted in any letter case. Throws Error 13 for anything else.
bool ToBoolean(const std::string &text);

} // namespace varave
