#include "app/DefaultTemplates.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace varave {

namespace {

struct ShippedFile {
    std::string_view name;
    std::string_view bytes;
};

#include "ShippedTemplates.inc"

// Text files of the program end their lines with CR LF; a line already ended so is
// kept as it is.
std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

bool WriteAll(int fd, const std::string &text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Creates the file only when no entry of that name exists: O_EXCL refuses an existing
// name, a symbolic link included, so nothing is ever written through a link.
void InstallIfMissing(const std::string &path, const std::string &text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const bool written = WriteAll(fd, text);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        ::unlink(path.c_str()); // our own half copy: the next start tries again
}

} // namespace

std::string ShippedTemplate(std::string_view fileName) {
    for (const auto &file : kShippedFiles)
        if (file.name == fileName)
            return WithCrLf(file.bytes);
    return "";
}

void InstallDefaultTemplates(const std::string &programDir) {
    for (const auto &file : kShippedFiles)
        InstallIfMissing(programDir + "/" + std::string(file.name), WithCrLf(file.bytes));
}

} // namespace varave
