#include "run/Overwrite.h"

#include "core/Paths.h"

namespace varave {

bool ConfirmOverwrite(Engine &engine, const std::string &path) {
    if (!FileExists(path) || engine.run.OverwriteMode == kOverwriteYesToAll)
        return true;
    if (engine.run.OverwriteMode == kOverwriteNoToAll)
        return false;
    switch (engine.host.askOverwrite(path)) {
    case OverwriteButton::Yes:
        engine.run.OverwriteMode = kOverwriteYes;
        break;
    case OverwriteButton::YesToAll:
        engine.run.OverwriteMode = kOverwriteYesToAll;
        break;
    case OverwriteButton::No:
        engine.run.OverwriteMode = kOverwriteNo;
        break;
    case OverwriteButton::NoToAll:
        engine.run.OverwriteMode = kOverwriteNoToAll;
        break;
    case OverwriteButton::Cancel:
        engine.run.OverwriteMode = kOverwriteNoToAll;
        engine.run.CancelRequested = true;
        break;
    case OverwriteButton::Closed:
        // Closed without a button: never an overwrite, even after an earlier "Yes".
        return false;
    }
    const auto mode = engine.run.OverwriteMode;
    return mode == kOverwriteYes || mode == kOverwriteYesToAll;
}

} // namespace varave
