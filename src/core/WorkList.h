// The plain-text work lists dirs.txt and files.txt: one full path a line, lines
// ended by CR LF. An empty line ends a list for every reader.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace varave {

inline constexpr const char *kDirsList = "dirs.txt";
inline constexpr const char *kFilesList = "files.txt";

class WorkListWriter {
  public:
    // Creates (truncates) the list; ok() tells whether it could be opened.
    explicit WorkListWriter(const std::string &path);
    ~WorkListWriter();
    WorkListWriter(const WorkListWriter &) = delete;
    WorkListWriter &operator=(const WorkListWriter &) = delete;

    bool ok() const { return file_ != nullptr; }
    void WriteLine(const std::string &line);
    void Close();

  private:
    std::FILE *file_ = nullptr;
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
