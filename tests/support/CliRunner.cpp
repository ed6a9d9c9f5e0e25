/*
 * Builds a shell command that runs the CLI at VARAVE_CLI_PATH with XDG_CONFIG_HOME and
 * XDG_DATA_HOME set to the runner's own temporary folders, runs it with std::system, and reads the
 * redirected output files back into a CliResult.
 */
#include "support/CliRunner.h"

#include <cstdlib>
#include <sys/wait.h>

namespace varave::test {

// Each embedded single quote becomes '\'' (close, escaped quote, reopen), so it's turns into
// 'it'\''s' and the shell passes it as one literal word.
std::string ShellQuote(const std::string &text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string CliRunner::CommandLine(const std::vector<std::string> &args) const {
    std::string command = "XDG_CONFIG_HOME=" + ShellQuote(config.str()) +
                          " XDG_DATA_HOME=" + ShellQuote(data.str()) + " " +
                          std::string(VARAVE_CLI_PATH);
    for (const auto &arg : args)
        command += " " + ShellQuote(arg);
    return command;
}

CliResult CliRunner::Run(const std::vector<std::string> &args, const std::string &input) const {
    const std::string in = scratch.write("stdin", input).string();
    const std::string out = scratch.str() + "/stdout", err = scratch.str() + "/stderr";
    std::string command = CommandLine(args);
    command += " <" + ShellQuote(in) + " >" + ShellQuote(out) + " 2>" + ShellQuote(err);
    const int raw = std::system(command.c_str());
    CliResult result;
    // Anything other than a normal exit, such as death by a signal, is reported as -1 instead of
    // an exit code.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadFileBytes(out);
    result.err = ReadFileBytes(err);
    return result;
}

} // namespace varave::test
