// The imaging libraries' own log chatter (GLib and libvips warnings, FFmpeg's log),
// captured instead of printed: the user sees the program's messages only. The most
// recent lines are kept for diagnostics.
#pragma once

#include <string>
#include <vector>

namespace varave {

// Routes GLib's default log handler and FFmpeg's log callback into the capture.
// Safe to call more than once; only the first call installs anything.
void InstallLibraryLogCapture();

// The most recent captured lines, oldest first (at most 100 are kept).
std::vector<std::string> RecentLibraryMessages();
void ClearLibraryMessages();

// Adds one line to the capture (also used for the libraries' error texts).
void RecordLibraryMessage(std::string line);

} // namespace varave
