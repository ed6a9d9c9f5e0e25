/*
 * Reads template files whole and saves them by replacement. SaveTemplateFile first checks what is
 * at the path and picks the permissions. It then creates a hidden temporary file beside the
 * target, writes, chmods, fsyncs and closes it, and renames it over the target. Last it syncs the
 * folder. A TemporaryFile guard unlinks the temporary on any throw before the rename.
 * ReadTemplateFile reads 64 KiB chunks until end of file.
 */
#include "editor/TemplateFile.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Error.h"
#include "core/FileDescriptor.h"

namespace varave {

namespace {

// A temporary file that is removed again unless it was renamed into place.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    const std::string &path() const { return path_; }
    // Clearing the path stops the destructor from unlinking the file once it has been renamed into
    // place.
    void committed() { path_.clear(); }

  private:
    std::string path_;
};

// For "a/b.html" gives "a", for "/b.html" gives "/", for "b.html" gives ".".
std::string FolderOf(const std::string &path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string &path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A missing folder is "Path not found" rather than "File not found".
Error FolderError(int err) {
    if (err == ENOENT || err == ENOTDIR)
        return Error(kPathNotFound);
    return ErrorFromErrno(err);
}

// The umask can only be read by setting it, so it is set to 0 and put back at once.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The permissions the saved file gets: those of the regular file it replaces, or
// the usual ones for a new file.
mode_t ModeForSave(const std::string &path) {
    // lstat does not follow a link, so a symbolic link is seen as a link and the new regular file
    // gets new-file permissions.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return 0666 & ~CurrentUmask();
        throw FolderError(errno);
    }
    if (S_ISDIR(st.st_mode))
        throw Error(kPathFileAccessError);
    if (S_ISLNK(st.st_mode))
        return 0666 & ~CurrentUmask();
    if (!S_ISREG(st.st_mode))
        throw Error(kPathFileAccessError);
    if (!(st.st_mode & S_IWUSR))
        throw Error(kPermissionDenied);
    // Keeps the special bits (setuid, setgid, sticky) along with the permission bits.
    return st.st_mode & 07777;
}

void WriteAll(int fd, const std::string &bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may write fewer bytes than asked, so the loop resumes at the first unwritten byte.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw ErrorFromErrno(errno);
        }
        done += std::size_t(n);
    }
}

void SyncFolder(const std::string &folder) {
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

} // namespace

std::string ReadTemplateFile(const std::string &path) {
    // Non-blocking, so that a FIFO at the path cannot hang the window.
    FileDescriptor file(OpenRegularFile(path));
    if (!file)
        throw errno == EISDIR || errno == ENODEV ? Error(kPathFileAccessError)
                                                 : ErrorFromErrno(errno);
    std::string bytes;
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk.data(), chunk.size());
        if (n < 0) {
            // EAGAIN is retried because the descriptor is non-blocking.
            if (errno == EINTR || errno == EAGAIN)
                continue;
            throw ErrorFromErrno(errno);
        }
        if (n == 0)
            break;
        bytes.append(chunk.data(), std::size_t(n));
    }
    return bytes;
}

void SaveTemplateFile(const std::string &path, const std::string &bytes) {
    if (path.empty() || path.back() == '/')
        throw Error(kBadFileName);
    const mode_t mode = ModeForSave(path);
    const std::string folder = FolderOf(path);

    // For "x/head.html" the pattern is "x/.head.html.XXXXXX"; mkostemp replaces the six X in
    // place, so `pattern` then holds the real name the guard removes.
    std::string pattern = folder + "/." + NameOf(path) + ".XXXXXX";
    FileDescriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (file.get() < 0)
        throw FolderError(errno);
    // The guard is made only after mkostemp succeeded, so a failed create leaves nothing to
    // unlink.
    TemporaryFile temporary(pattern);

    WriteAll(file.get(), bytes);
    // mkostemp creates the file with mode 0600, so the chosen mode is set explicitly before the
    // data is flushed.
    if (::fchmod(file.get(), mode) != 0 || ::fsync(file.get()) != 0)
        throw ErrorFromErrno(errno);
    // A failed close is still treated as a failed save, before the rename can replace the old
    // file.
    if (const int err = file.closeNow())
        throw ErrorFromErrno(err);
    // The temporary is in the target's own folder, so the rename replaces the target in one step.
    if (::rename(temporary.path().c_str(), path.c_str()) != 0)
        throw ErrorFromErrno(errno);
    temporary.committed();
    // Runs after the commit and ignores failure, so a folder sync problem never undoes a finished
    // save.
    SyncFolder(folder);
}

} // namespace varave
