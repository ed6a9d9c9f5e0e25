// The site tools on the command line: `index`, `dirmap` and `badimages`.
#pragma once

#include <string>
#include <vector>

namespace varave {

// Whether the first argument names one of the site-tool commands.
bool IsToolCommand(const std::string &name);

// Runs the command (arguments from the command name on) and gives the exit status:
// 0 done, 1 cancelled, 2 usage error, 3 not a directory, 4 the output could not be written.
// `installSignalHandlers` is the front end's Ctrl-C set-up, called once the command
// has started its work.
int RunToolCommand(const std::vector<std::string> &args, void (*installSignalHandlers)());

} // namespace varave
