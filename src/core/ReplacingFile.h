// Writing a generated file without ever writing through what stands at its name.
//
// The bytes go to a new hidden temporary file in the target's own folder, which
// Commit() renames over the target name. Whatever stood at the name (a regular file,
// a symbolic link, even a dangling one, a named pipe) is replaced as a whole by the
// rename: nothing is ever written into a link's target or opened as a pipe, and a
// failure half-way leaves the old file as it was instead of half a new one.
//
//   ReplacingFile file(path);
//   if (!file.ok()) ...;                 // file.error() tells why (an errno value)
//   WriteSomething(file.path());          // writers that take a path, or file.Write()
//   if (!file.Commit()) ...;              // renamed over `path`, or removed
//
// A ReplacingFile destroyed without a successful Commit() removes its temporary file,
// so a cancel or an error never leaves one behind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varave {

class ReplacingFile {
  public:
    // Creates the temporary file beside `target`. A read-only regular file at the
    // target (owner write bit clear) is never replaced: ok() is then false with
    // EACCES. The new file takes the permissions of the regular file it replaces.
    explicit ReplacingFile(std::string target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    bool ok() const { return fd_ >= 0; }
    // The errno value of the first failure, 0 while there is none.
    int error() const { return error_; }
    const std::string &target() const { return target_; }
    // The temporary file, for writers that open a path themselves; empty when it could
    // not be created (so such a writer fails instead of writing elsewhere).
    const std::string &path() const { return temp_; }

    // Appends bytes to the temporary file; false when writing fails.
    bool Write(std::string_view bytes);
    // Closes the temporary file and renames it over the target. False (and the
    // temporary file removed) when anything failed on the way.
    bool Commit();

  private:
    void Fail(int err);
    void RemoveTemporary();

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int error_ = 0;
};

// Writes `bytes` as the whole new content of `path` through a ReplacingFile. Returns 0
// when written, else the errno value of the failure.
int WriteFileReplacing(const std::string &path, std::string_view bytes);

} // namespace varave
