// A generated file written safely: the bytes go to a temporary file in the same
// folder, which is renamed over the name only when everything was written. A failure
// or a discarded write never leaves half a file, and a symbolic link at the name is
// replaced, never written through.
#pragma once

#include <string>

namespace varave {

class ReplacingFile {
  public:
    // Creates the temporary file beside `path`; ok() tells whether that worked.
    explicit ReplacingFile(std::string path);
    ~ReplacingFile(); // discards the temporary file unless committed
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    bool ok() const { return fd_ >= 0 && !failed_; }
    void Write(const std::string &bytes);
    // Puts the written bytes in place under the name. False when anything failed.
    bool Commit();
    // Drops the temporary file; the name keeps what it held.
    void Discard();

  private:
    std::string path_, temporary_;
    int fd_ = -1;
    bool failed_ = false;
};

// The text and one CR LF as the whole file, written safely. False on failure.
bool WriteGeneratedFile(const std::string &path, const std::string &text);

} // namespace varave
