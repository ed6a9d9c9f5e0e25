// A temporary directory removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>

namespace varave::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Creates a file (and its parent folders) with the given bytes; returns its path.
    std::filesystem::path write(const std::string &relative, const std::string &bytes = "") const;
    std::filesystem::path mkdir(const std::string &relative) const;

  private:
    std::filesystem::path path_;
};

std::string ReadFileBytes(const std::filesystem::path &path);

} // namespace varave::test
