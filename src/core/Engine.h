// What every engine operation works with: the two doors to the outside (Host,
// Options), the program directory and the process-wide run records.
#pragma once

#include <string>

#include "core/Host.h"
#include "core/Options.h"
#include "core/RunState.h"

namespace varave {

class DecodeAhead;

struct Engine {
    Engine(Host &h, const Options &o, std::string programDirectory)
        : host(h), options(o), programDir(std::move(programDirectory)) {}

    Host &host;
    const Options &options;
    std::string programDir; // without a trailing "/"
    RunState run;
    ThumbnailPageState page;
    FileListIndex fileIndex;
    // Threads that decode pictures in the thumbnail phase: 0 one per core, 1 the run
    // thread alone.
    int decodeJobs = 0;
    // The thumbnail phase's decode-ahead stage while one runs (set and cleared by it).
    DecodeAhead *decodeAhead = nullptr;

    // Path of a work file in the program directory ("dirs.txt", "tmpthumb.bmp", ...).
    std::string WorkFile(const std::string &name) const { return programDir + "/" + name; }
    std::string Text(TextField field) const { return options.text(field); }
    bool Box(int index) const { return options.box(index); }
};

} // namespace varave
