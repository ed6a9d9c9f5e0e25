#include "editor/EditorAppearance.h"

#include "app/EditorSettings.h"
#include "core/Error.h"
#include "editor/EditingArea.h"

namespace varave {

namespace {

void SetColorSlots(EditingArea &area) {
    const ColorTable &table = EditorColors();
    // Groups 18 and 19 feed no slot; group 17's foreground goes to slot 0, which the
    // paper colour replaces right after.
    for (int group = 0; group <= 17; ++group) {
        const ColorGroupSlots &target = kColorGroupSlots[group];
        if (target.foregroundSlot >= 0)
            area.setColorSlot(target.foregroundSlot, table[group].b);
        if (target.backgroundSlot >= 0)
            area.setColorSlot(target.backgroundSlot, table[group].a);
    }
    area.setColorSlot(0, kPaperColor);
}

void SetFontStyleSlots(EditingArea &area) {
    const ColorTable &table = EditorColors();
    for (int group = 0; group < kColorGroupCount; ++group) {
        const int slot = kColorGroupSlots[group].fontStyleSlot;
        if (slot >= 0)
            area.setFontStyleSlot(slot, FontStyleNumber(table[group].c));
    }
}

void ApplyDisplayOptions(EditingArea &area, const EditorDisplayOptions &options) {
    if (options.highlight == 0)
        area.setHighlightedLine(-1);
    area.setLineNumbersShown(options.lineNumbers);
    area.setLeftMarginShown(options.leftMargin);
    area.setWhiteSpaceShown(options.whiteSpace);
    area.setSmoothScrolling(options.smoothScroll);
}

} // namespace

void EditorSetVals(EditingArea &area, const SettingsStore &store) {
    // The options are read first, so that a value that does not convert fails before
    // anything is applied.
    const EditorDisplayOptions options = ReadEditorDisplayOptions(store);
    SetColorSlots(area);
    SetFontStyleSlots(area);
    ApplyDisplayOptions(area, options);
    area.switchOnAutoIndent();
    area.setEditorFont(EditorFont());
    area.switchOnScrollWidthTracking();
    DoHighLight(area, store);
}

void DoHighLight(EditingArea &area, const SettingsStore &store) {
    try {
        if (ReadHighlightOption(store) == 1)
            area.setHighlightedLine(area.selectionLine());
    } catch (const Error &) {
        // An option that does not convert leaves the highlighted line as it is.
    }
}

} // namespace varave
