// What every varave-cli command shares when it reads its arguments: the exit statuses,
// the usage error, option values, the overwrite answer and the folder as the folder
// tree would report it.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/CliHost.h"

namespace varave {

inline constexpr int kExitOk = 0, kExitCancelled = 1, kExitUsage = 2, kExitNoDirectory = 3,
                     kExitNotWritten = 4;

// A command line that cannot be carried out; its text says why.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The value after the option at `i` (advancing `i`); a usage error when there is none.
std::string NextValue(const std::vector<std::string> &args, std::size_t &i);

// Reads the arguments after the command name: each option ("-" and more) goes to
// `parseOption` with its index, which it advances past any values it takes; the one
// argument that is not an option is the directory, which is given back. A usage error
// when there is no directory or more than one.
std::string ReadArguments(const std::vector<std::string> &args,
                          const std::function<void(std::size_t &)> &parseOption);

// --overwrite ask|all|none.
OverwritePolicy ParseOverwrite(const std::string &value);

// The folder as the folder tree would report it: absolute, without a trailing "/".
std::string SelectedFolder(const std::string &directory);

} // namespace varave
