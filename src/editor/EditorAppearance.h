// Applies the colour table, the display options and the font to an editing area, and
// keeps the highlighted line on the caret's line when the "Highlight" option asks so.
#pragma once

#include "app/SettingsStore.h"

namespace varave {

class EditingArea;

// Sets the colour slots from EditorColors(), the paper, the font-style slots, the
// display options and the font, then runs DoHighLight once. Throws the store's
// conversion error (Error 13 or 6) for a display option that does not convert.
void EditorSetVals(EditingArea &area, const SettingsStore &store);

// With "Highlight" = 1, highlights the line of the current selection; any other value
// (or one that does not convert) leaves the highlighted line as it is.
void DoHighLight(EditingArea &area, const SettingsStore &store);

} // namespace varave
