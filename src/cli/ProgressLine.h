// The one-line progress display of a terminal: a bar, done/total, the percentage and
// an estimate of the time left, fitted to the terminal's width.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace varave {

struct ProgressFigures {
    long done = 0;
    long total = 0;
    int percent = 0;
    std::optional<long> secondsLeft; // unknown before the first file is done
};

// The line, at most `width` - 1 columns wide so that the cursor never reaches the
// last column (a terminal would wrap there). Pieces are left out as the width shrinks:
// first the bar, then the time left, then the counts.
std::string ProgressLine(const ProgressFigures &figures, std::size_t width);

// "0:42", "12:05", "1:02:33".
std::string DurationText(long seconds);

} // namespace varave
