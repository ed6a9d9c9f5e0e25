/*
 * Empties the pattern, directory and file fields and zeroes the three counts.
 */
#include "core/RunState.h"

namespace varave {

void RunState::ResetCounters() {
    ImageTypePattern.clear();
    CurrentDir.clear();
    CurrentFile.clear();
    DoneCount = 0;
    TotalCount = 0;
    FoundCount = 0;
}

} // namespace varave
