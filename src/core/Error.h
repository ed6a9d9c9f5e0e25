// Errors that carry a number and a description, as every message box of the
// program shows them ("Error: " + number + CR LF + description).
#pragma once

#include <stdexcept>
#include <string>

namespace varave {

enum ErrorNumber : int {
    kInvalidCall = 5,
    kOverflow = 6,
    kOutOfMemory = 7,
    kTypeMismatch = 13,
    kBadFileName = 52,
    kFileNotFound = 53,
    kDeviceIoError = 57,
    kDiskFull = 61,
    kPermissionDenied = 70,
    kPathFileAccessError = 75,
    kPathNotFound = 76,
    kObjectNotSet = 91,
    kInvalidPropertyValue = 380,
    kInvalidPicture = 481,
};

// The standard description of an error number ("Type mismatch" for 13).
std::string ErrorDescription(int number);

class Error : public std::runtime_error {
  public:
    explicit Error(int number);
    Error(int number, std::string description);
    int number() const { return number_; }
    const std::string &description() const { return description_; }

  private:
    int number_;
    std::string description_;
};

// Maps a C library errno value to the program's error numbers (ENOENT -> 53, ...).
Error ErrorFromErrno(int err);

} // namespace varave
