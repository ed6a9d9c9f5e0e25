// The plain-text work lists dirs.txt and files.txt: one full path a line, lines
// ended by CR LF. An empty line ends a list for every reader.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "core/ReplacingFile.h"

namespace varave {

inline constexpr const char *kDirsList = "dirs.txt";
inline constexpr const char *kFilesList = "files.txt";

// Writes a list as a new file that replaces the old one when closed (never through a
// link or into a pipe at the list's name). Until then the old list, if any, stays.
class WorkListWriter {
  public:
    // Starts the new list; ok() tells whether it could be created.
    explicit WorkListWriter(const std::string &path);
    // Closes the list (see Close) unless that was done.
    ~WorkListWriter();
    WorkListWriter(const WorkListWriter &) = delete;
    WorkListWriter &operator=(const WorkListWriter &) = delete;

    // True while the list is being written without failure, and after it was put in place.
    bool ok() const { return file_.ok() || written_; }
    void WriteLine(const std::string &line);
    // Writes what is left and puts the list in place. False when the list could not be
    // created, written or put in place: the old list, if any, is then left as it was.
    bool Close();
    // The errno value of the first failure, 0 while there is none.
    int error() const { return file_.error(); }

  private:
    bool Flush();

    ReplacingFile file_;
    std::string pending_;
    bool closed_ = false;
    bool written_ = false;
};

class WorkListReader {
  public:
    explicit WorkListReader(const std::string &path);
    ~WorkListReader();
    WorkListReader(const WorkListReader &) = delete;
    WorkListReader &operator=(const WorkListReader &) = delete;

    bool ok() const { return file_ != nullptr; }
    // The next line without its CR LF, or nothing at the end of the file.
    std::optional<std::string> ReadLine();

  private:
    std::FILE *file_ = nullptr;
};

// A name that cannot stand on one line of a work list (it holds CR or LF).
bool FitsOnOneLine(const std::string &name);

} // namespace varave
