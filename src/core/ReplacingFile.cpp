/*
 * The constructor checks the target, creates a fresh temporary beside it and copies the target's
 * mode; Write appends to it, and Commit closes it and renames it over the target. Each failure
 * keeps the first errno and removes the temporary, as the destructor does for one never committed.
 * WriteFileReplacing runs the whole sequence once.
 */
#include "core/ReplacingFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varave {

namespace {

constexpr int kNameAttempts = 64;

// The result is empty when the path has no slash, so the temporary lands in the working directory
// beside a relative target.
std::string FolderOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A hidden name (so no scanner lists it) that is short whatever the target's length.
// The generator is seeded once per thread: asking the system for fresh entropy for
// every file costs more than the name is worth, and O_EXCL settles any clash.
std::string TemporaryName() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    const std::uint64_t bits = generator();
    char name[32];
    // 48 random bits as twelve hex digits make a name of 24 characters, well within the buffer.
    std::snprintf(name, sizeof name, ".varave-%012llx.tmp",
                  static_cast<unsigned long long>(bits & 0xffffffffffffULL));
    return name;
}

} // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
    if (target_.empty()) {
        Fail(ENOENT);
        return;
    }
    struct stat existing {};
    // lstat is used, so a link at the name is not a regular file, and its target's mode is neither
    // checked nor copied.
    const bool replacesRegularFile =
        ::lstat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    if (replacesRegularFile && !(existing.st_mode & S_IWUSR)) {
        Fail(EACCES);
        return;
    }
    const std::string folder = FolderOf(target_);
    // Only a name clash (EEXIST) tries another name; any other open error stops the loop at once
    // and is reported.
    for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
        const std::string candidate = folder + TemporaryName();
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            temp_ = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        Fail(errno);
        return;
    }
    if (replacesRegularFile)
        ::fchmod(fd_, existing.st_mode & 07777);
}

ReplacingFile::~ReplacingFile() {
    RemoveTemporary();
}

bool ReplacingFile::Write(std::string_view bytes) {
    if (fd_ < 0)
        return false;
    // Loops over partial writes; EINTR retries, and a write of zero bytes counts as EIO.
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            Fail(done < 0 ? errno : EIO);
            RemoveTemporary();
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

bool ReplacingFile::Commit() {
    if (fd_ < 0)
        return false;
    const int closed = ::close(fd_);
    // Cleared before the rename, so a later RemoveTemporary never closes this descriptor twice.
    fd_ = -1;
    if (closed != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        Fail(errno);
        RemoveTemporary();
        return false;
    }
    // Forgetting the name keeps the destructor from unlinking whatever later stands at it.
    temp_.clear();
    return true;
}

void ReplacingFile::Fail(int err) {
    if (error_ == 0)
        error_ = err != 0 ? err : EIO;
}

void ReplacingFile::RemoveTemporary() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

int WriteFileReplacing(const std::string &path, std::string_view bytes) {
    ReplacingFile file(path);
    if (file.Write(bytes) && file.Commit())
        return 0;
    return file.error();
}

} // namespace varave
