// What every engine operation works with: the two doors to the outside (Host,
// Options), the program directory and the process-wide run records.
#pragma once

#include <string>

#include "core/Host.h"
#include "core/Options.h"
#include "core/RunState.h"

namespace varave {

struct Engine {
    Engine(Host &h, const Options &o, std::string programDirectory)
        : host(h), options(o), programDir(std::move(programDirectory)) {}

    Host &host;
    const Options &options;
    std::string programDir; // without a trailing "/"
    RunState run;
    ThumbnailPageState page;
    FileListIndex fileIndex;

    // Path of a work file in the program directory ("dirs.txt", "tmpthumb.bmp", ...).
    std::string WorkFile(const std::string &name) const { return programDir + "/" + name; }
    std::string Text(TextField field) const { return options.text(field); }
    bool Box(int index) const { return options.box(index); }
};

} // namespace varave
