// The overwrite rule every writer of generated files goes through.
#pragma once

#include <string>

#include "core/Engine.h"

namespace varave {

// True when the file may be written: nothing but a directory stands at its name (see
// NameIsTaken), or the answer of this run (asked now when there is none yet for all
// files) allows it. Cancel in the prompt also cancels the run.
bool ConfirmOverwrite(Engine &engine, const std::string &path);

} // namespace varave
