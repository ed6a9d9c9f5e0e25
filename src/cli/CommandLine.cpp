/*
 * Shared argument helpers for the commands. ReadArguments walks the arguments, hands each option
 * to a callback that uses NextValue to take its values, and keeps the single bare argument as the
 * directory. Every problem is reported as a UsageError.
 */
#include "cli/CommandLine.h"

#include <filesystem>

namespace varave {

std::string NextValue(const std::vector<std::string> &args, std::size_t &i) {
    // A value-taking option given last, as in "--overwrite" with nothing after it, throws
    // "--overwrite needs a value".
    if (i + 1 >= args.size())
        throw UsageError(args[i] + " needs a value");
    return args[++i];
}

std::string ReadArguments(const std::vector<std::string> &args,
                          const std::function<void(std::size_t &)> &parseOption) {
    std::string directory;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // A lone "-" is longer than nothing but not longer than one character, so it is taken as
        // the directory rather than an option.
        if (args[i].size() > 1 && args[i][0] == '-')
            parseOption(i);
        else if (directory.empty())
            directory = args[i];
        else
            throw UsageError("more than one directory given: \"" + args[i] + "\"");
    }
    if (directory.empty())
        throw UsageError(args[0] + " needs a directory");
    return directory;
}

OverwritePolicy ParseOverwrite(const std::string &value) {
    if (value == "ask")
        return OverwritePolicy::Ask;
    if (value == "all")
        return OverwritePolicy::All;
    if (value == "none")
        return OverwritePolicy::None;
    throw UsageError("--overwrite takes ask, all or none, not \"" + value + "\"");
}

std::string SelectedFolder(const std::string &directory) {
    // The path is made absolute against the current directory, and "." and ".." are removed
    // without touching the disk. "photos/" may still end in "/", which the loop strips; size > 1
    // keeps the root "/".
    std::string folder = std::filesystem::absolute(directory).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace varave
