// The Start and Cancel commands: one gallery run over the selected folder.
#pragma once

#include <cstdint>
#include <string>

#include "core/Engine.h"

namespace varave {

enum class RunOutcome { Completed, Cancelled };

// Runs every phase over the folder selected in the options (LastDir) and ends with
// the Cancel command's clean-up. Tells whether the run was cancelled on the way; a
// run whose work lists cannot be written shows the error and ends as cancelled.
RunOutcome StartRun(Engine &engine);

// The Cancel command (also the last step of every run): sets the cancel flag,
// resets the run records and deletes the work lists.
void CancelRun(Engine &engine);

// The thumbnail phase over files.txt.
void MakeThumbnails(Engine &engine);

// Number of listed images of a directory (a trailing "/" is appended to `dir`), the
// directory compared as spelled; sets PageCount for it.
std::int32_t CountDirectoryImages(Engine &engine, std::string &dir);

// done / total in percent, rounded half to even; 0 on any arithmetic error.
std::int16_t PercentDone(std::int32_t done, std::int32_t total);

// Sets the drawn bar to the percentage.
void DoVprogress(Engine &engine, std::int16_t percent);

// Reads files.txt once into the run's index: its lines, the first line of each path
// and the number of listed images per directory. False when the list cannot be read.
bool LoadFileIndex(Engine &engine);

// The JPG beside a picture or video: same folder and base name, extension ".jpg".
std::string SameNamedJpg(const std::string &path);

// The image-type pattern of the ticked type boxes: "*.bmp**.jpg*" for BMP and JPG.
std::string BuildImageTypePattern(const Options &options);

} // namespace varave
