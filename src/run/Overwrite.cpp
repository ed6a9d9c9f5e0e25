#include "run/Overwrite.h"

#include <cstdint>

#include "core/Paths.h"

namespace varave {

bool ConfirmOverwrite(Engine &engine, const std::string &path) {
    // A link (even a dangling one) or a pipe at the name counts as a file: the write
    // replaces it, so the user is asked first.
    if (!NameIsTaken(path) || engine.run.OverwriteMode == kOverwriteYesToAll)
        return true;
    if (engine.run.OverwriteMode == kOverwriteNoToAll)
        return false;
    const OverwriteButton answer = engine.host.askOverwrite(path);
    // Closed without a button: never an overwrite, even after an earlier "Yes".
    if (answer == OverwriteButton::Closed)
        return false;
    // Buttons 0 to 3 answer modes 1 to 4; Cancel answers "No to All" and cancels the run.
    if (answer == OverwriteButton::Cancel)
        engine.run.CancelRequested = true;
    engine.run.OverwriteMode = answer == OverwriteButton::Cancel
                                   ? kOverwriteNoToAll
                                   : static_cast<std::int32_t>(answer) + 1;
    return engine.run.OverwriteMode == kOverwriteYes ||
           engine.run.OverwriteMode == kOverwriteYesToAll;
}

} // namespace varave
