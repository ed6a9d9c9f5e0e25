// Owns one open file descriptor and closes it when it goes out of scope, so an error or
// a cancel never leaves a file open.
#pragma once

#include <string>
#include <utility>

namespace varave {

class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes the descriptor (if any) and owns nothing afterwards.
    void reset();
    // Gives up ownership: the caller closes the descriptor.
    int release() { return std::exchange(fd_, -1); }
    // Closes now and gives the close's errno (0 when it succeeded): a delayed write
    // error may only show here.
    int closeNow();

  private:
    int fd_ = -1;
};

// Opens an existing file for reading and keeps it only when it is a regular file. The
// open itself never blocks, so a FIFO or device named like a picture or video is
// refused at once instead of waiting for a writer. Returns the descriptor (close-on-exec,
// ordinary blocking reads), or -1 with errno set: the open's own error, EISDIR for a
// folder, ENODEV for any other kind of file.
int OpenRegularFile(const std::string &path);

} // namespace varave
