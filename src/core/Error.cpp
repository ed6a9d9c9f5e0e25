/*
 * Gives each program error number its standard description and builds Error exceptions whose
 * what() reads "Error N: description". number() and description() keep the two parts separate.
 * ErrorFromErrno folds C library errno values into a few of these numbers, and any errno it does
 * not list becomes a device I/O error.
 */
#include "core/Error.h"

#include <cerrno>

namespace varave {

// Numbers outside the enum get the generic application-defined text, for example 999.
std::string ErrorDescription(int number) {
    switch (number) {
    case kInvalidCall:
        return "Invalid procedure call or argument";
    case kOverflow:
        return "Overflow";
    case kOutOfMemory:
        return "Out of memory";
    case kTypeMismatch:
        return "Type mismatch";
    case kBadFileName:
        return "Bad file name or number";
    case kFileNotFound:
        return "File not found";
    case kDeviceIoError:
        return "Device I/O error";
    case kDiskFull:
        return "Disk full";
    case kPermissionDenied:
        return "Permission denied";
    case kPathFileAccessError:
        return "Path/File access error";
    case kPathNotFound:
        return "Path not found";
    case kObjectNotSet:
        return "Object variable or With block variable not set";
    case kInvalidPropertyValue:
        return "Invalid property value";
    case kInvalidPicture:
        return "Invalid picture";
    default:
        return "Application-defined or object-defined error";
    }
}

Error::Error(int number) : Error(number, ErrorDescription(number)) {}

// For example, Error(53) has what() "Error 53: File not found", number() 53 and description()
// "File not found".
Error::Error(int number, std::string description)
    : std::runtime_error("Error " + std::to_string(number) + ": " + description), number_(number),
      description_(std::move(description)) {}

// Several errno values share one number. For example, EACCES, EPERM and EROFS all give 70.
Error ErrorFromErrno(int err) {
    switch (err) {
    case ENOENT:
        return Error(kFileNotFound);
    case ENOTDIR:
        return Error(kPathNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
        return Error(kPermissionDenied);
    case ENOSPC:
    case EDQUOT:
        return Error(kDiskFull);
    case ENOMEM:
        return Error(kOutOfMemory);
    case ENAMETOOLONG:
    case EINVAL:
        return Error(kBadFileName);
    case EISDIR:
    case EBUSY:
        return Error(kPathFileAccessError);
    default:
        return Error(kDeviceIoError);
    }
}

} // namespace varave
