// Runs varave-cli on a pseudo-terminal of a chosen width, as a user at a terminal
// would: standard input, output and error all on the terminal. The terminal passes
// output through unchanged (no CR LF translation) and does not echo what is typed.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/CliRunner.h"

namespace varave::test {

class PtySession {
  public:
    PtySession(const CliRunner &cli, const std::vector<std::string> &args, unsigned short columns) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        const int slave = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave < 0)
            throw std::runtime_error("cannot open the pseudo-terminal's slave");
        termios mode{};
        ::tcgetattr(slave, &mode);
        mode.c_oflag &= ~OPOST;
        mode.c_lflag &= ~(ECHO | ECHONL);
        ::tcsetattr(slave, TCSANOW, &mode);
        SetColumns(slave, columns);

        const std::string command = cli.CommandLine(args);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setsid();
            ::ioctl(slave, TIOCSCTTY, 0);
            ::dup2(slave, 0);
            ::dup2(slave, 1);
            ::dup2(slave, 2);
            ::close(slave);
            ::execl("/bin/sh", "sh", "-c", ("exec env " + command).c_str(),
                    static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(slave);
    }

    ~PtySession() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(master_);
    }

    PtySession(const PtySession &) = delete;
    PtySession &operator=(const PtySession &) = delete;

    // Reads until `text` appears after position `from` of the output; false when the
    // program ended (or a minute passed, so that a fault fails instead of hanging).
    bool WaitFor(const std::string &text, std::size_t from = 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (output.find(text, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline || !ReadSome())
                return false;
        }
        return true;
    }

    void Type(const std::string &text) { (void)!::write(master_, text.data(), text.size()); }

    void Resize(unsigned short columns) { SetColumns(master_, columns); }

    // Reads everything up to the program's end; gives its exit status.
    int Finish() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline && ReadSome()) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string output;

  private:
    static void SetColumns(int fd, unsigned short columns) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = columns;
        ::ioctl(fd, TIOCSWINSZ, &size);
    }

    // False once the program has ended and everything it wrote was read.
    bool ReadSome() {
        pollfd ready{master_, POLLIN, 0};
        const int events = ::poll(&ready, 1, 1000);
        if (events <= 0)
            return events == 0 || errno == EINTR; // nothing yet: keep waiting
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return false; // EIO: every copy of the slave is closed, the program ended
        output.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
};

// The texts drawn in place on the progress line: what follows each "\r\033[K" up to
// the next carriage return, when no line feed ends it first (those are ordinary
// lines: status lines, run-log entries, prompts).
inline std::vector<std::string> ProgressLines(const std::string &output) {
    static const std::string kRedraw = "\r\033[K";
    std::vector<std::string> lines;
    for (std::size_t at = output.find(kRedraw); at != std::string::npos;) {
        const std::size_t start = at + kRedraw.size();
        const std::size_t end = output.find_first_of("\r\n", start);
        if (end == std::string::npos || output[end] == '\r')
            lines.push_back(output.substr(start, end == std::string::npos ? end : end - start));
        at = output.find(kRedraw, start);
    }
    return lines;
}

} // namespace varave::test
