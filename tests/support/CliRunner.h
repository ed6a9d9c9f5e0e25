// Runs varave-cli with a settings store and program directory of its own and
// captures its exit status, standard output and standard error.
#pragma once

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace varave::test {

struct CliResult {
    int status = -1;
    std::string out, err;
};

class CliRunner {
  public:
    TempDir config, data, scratch;

    CliResult Run(const std::vector<std::string> &args, const std::string &input = "") const;
    // The shell command that runs varave-cli with this runner's store and program
    // directory and the given arguments (no redirections).
    std::string CommandLine(const std::vector<std::string> &args) const;
    std::string ProgramDir() const { return data.str() + "/varave"; }
};

std::string ShellQuote(const std::string &text);

} // namespace varave::test
