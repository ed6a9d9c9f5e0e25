// The directory map: one HTML file listing every file under a directory tree as a
// link, grouped under a bold heading per directory.
#pragma once

#include <string>

#include "core/Engine.h"

namespace varave {

struct DirectoryMapSettings {
    std::string root;   // Text1: directory to scan, as typed
    std::string output; // Text2: file to create
};

// The fields as the window opens: the selected folder with its trailing "/", and
// "dirmap.html" in it.
DirectoryMapSettings InitialDirectoryMapSettings(const Options &options);

enum class MapOutcome {
    Written,   // the map file is in place
    Refused,   // the overwrite question refused: nothing written
    Cancelled, // cancelled while listing: an earlier map keeps its content
    Failed,    // the file could not be written
    BadRoot,   // the root cannot be worked on (none given, a line break in its path)
};

// The link of a listed file (the root removed from its start) and the directory text
// of that link ("Root" for files directly in the root).
std::string MapLink(const std::string &path, const std::string &root);
std::string MapDirectoryText(const std::string &link);

// The OK command's work: asks the overwrite question, lists the tree into the work
// lists and writes the map.
MapOutcome CreateDirectoryMap(Engine &engine, const DirectoryMapSettings &settings);

} // namespace varave
