/*
 * Adapts the engine's Host calls to a terminal. Status line one, notes, errors and messages are
 * printed once on standard error. Status line two and the progress bar share one line that is
 * redrawn in place, and only when standard error is a terminal. Run-log entries and information
 * texts go to standard output. The signal handlers only set flags, and yield, which the engine
 * calls, acts on them. Every printing method clears the in-place line first and redraws it
 * afterwards, so it never mixes with printed text; prompts clear it and then read a line from
 * std::cin.
 */
#include "cli/CliHost.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <iostream>

#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/ProgressLine.h"
#include "cli/TerminalText.h"

namespace varave {

namespace {

// yield consumes the request flag, while the seen flag stays set, so interrupted() and
// askOverwrite can still tell a Ctrl-C apart from end of input.
volatile std::sig_atomic_t g_interruptRequested = 0;
volatile std::sig_atomic_t g_interruptSeen = 0;
volatile std::sig_atomic_t g_resized = 0;

void OnInterrupt(int) {
    g_interruptRequested = 1;
    g_interruptSeen = 1;
}

void OnResize(int) {
    g_resized = 1;
}

constexpr std::size_t kDefaultColumns = 80;

// The width of the terminal on standard error, asked afresh so that a resize counts
// at the next drawing.
std::size_t TerminalColumns() {
    // The ioctl fails when standard error is not a terminal, and the width then falls back to 80
    // columns.
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kDefaultColumns;
}

// An answer as typed, without surrounding blanks, in lower case.
std::string Normalised(const std::string &answer) {
    // Only spaces, tabs and carriage returns are trimmed, so "  Yes\r" becomes "yes", and an
    // answer made only of blanks counts as Enter.
    const auto first = answer.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const auto last = answer.find_last_not_of(" \t\r");
    std::string word = answer.substr(first, last - first + 1);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word;
}

} // namespace

void InstallSignalHandlers() {
    struct sigaction interrupt {};
    interrupt.sa_handler = OnInterrupt;
    sigemptyset(&interrupt.sa_mask);
    // SA_RESETHAND puts the default action back after the first Ctrl-C, so a second Ctrl-C ends
    // the program.
    interrupt.sa_flags = SA_RESETHAND; // no SA_RESTART: a prompt's read returns at once
    sigaction(SIGINT, &interrupt, nullptr);

    struct sigaction resize {};
    resize.sa_handler = OnResize;
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = SA_RESTART; // a resize never interrupts a prompt
    sigaction(SIGWINCH, &resize, nullptr);
}

// Whether each stream is a terminal is checked once here and not again later.
CliHost::CliHost(OverwritePolicy overwrite, bool confirmRemoval)
    : overwrite_(overwrite), confirmRemoval_(confirmRemoval),
      stdinIsTerminal_(::isatty(STDIN_FILENO)), stdoutIsTerminal_(::isatty(STDOUT_FILENO)),
      stderrIsTerminal_(::isatty(STDERR_FILENO)) {}

bool CliHost::interrupted() const {
    return g_interruptSeen != 0;
}

void CliHost::yield() {
    // After a resize, the line is redrawn only if it is currently on screen, using the new width.
    if (g_resized) {
        g_resized = 0;
        if (progressLineShown_)
            DrawProgressLine();
    }
    if (!g_interruptRequested || cancelling_)
        return;
    // The request is cleared before onCancel runs, so one Ctrl-C gives exactly one cancel;
    // cancelling_ stops onCancel from being started again if yield is reached from inside it.
    g_interruptRequested = 0;
    cancelling_ = true;
    if (onCancel)
        onCancel();
    cancelling_ = false;
}

std::string CliHost::ForStderr(const std::string &text) const {
    return stderrIsTerminal_ ? EscapeForTerminal(text, LineBreaks::Keep) : text;
}

void CliHost::ClearProgressLine() {
    if (!progressLineShown_)
        return;
    // The carriage return goes back to column 0 and ESC [K erases to the end of the line.
    std::fputs("\r\033[K", stderr);
    progressLineShown_ = false;
}

// The time the files done so far took, spread over the files still to do.
std::optional<long> CliHost::SecondsLeft() const {
    // There is no estimate until a file is done, which also avoids dividing by zero. For example,
    // 4 of 10 done in 20 s since the bar appeared gives 20/4*6 = 30 s, and the +0.5 rounds the
    // result.
    if (!run || run->DoneCount <= 0)
        return std::nullopt;
    const long remaining = std::max<long>(run->TotalCount - run->DoneCount, 0);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - barShownAt_).count();
    return static_cast<long>(elapsed / run->DoneCount * remaining + 0.5);
}

// The bar with its figures while thumbnails are made; status line two otherwise.
std::string CliHost::ProgressText() const {
    const std::size_t columns = TerminalColumns();
    if (barVisible_ && run && run->TotalCount > 0) {
        const ProgressFigures figures{run->DoneCount, run->TotalCount, percent_, SecondsLeft()};
        return ProgressLine(figures, columns);
    }
    // Status line two is escaped and cut to one column less than the width, keeping the last
    // column free just as ProgressLine does.
    return FitToWidth(EscapeForTerminal(line2_), columns > 1 ? columns - 1 : 0);
}

void CliHost::DrawProgressLine() {
    // Nothing is drawn on a non-terminal, so progressLineShown_ stays false and ClearProgressLine
    // writes nothing either.
    if (!stderrIsTerminal_)
        return;
    const std::string line = "\r\033[K" + ProgressText();
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    progressLineShown_ = true;
}

void CliHost::Flush() {
    ClearProgressLine();
    // Only the last pending value of line two is printed, which gives a pipe one line per phase
    // rather than one per update.
    if (line2Pending_ && !line2_.empty())
        std::fprintf(stderr, "%s\n", ForStderr(line2_).c_str());
    line2Pending_ = false;
    std::fflush(stderr);
}

void CliHost::Note(const std::string &text) {
    Flush();
    std::fprintf(stderr, "%s\n", ForStderr(text).c_str());
    std::fflush(stderr);
}

void CliHost::setStatusLine1(const std::string &text) {
    // Flushing first puts the finished phase's last line two above the new line one.
    Flush();
    line1_ = text;
    if (!text.empty())
        std::fprintf(stderr, "%s\n", ForStderr(text).c_str());
    DrawProgressLine();
}

// Status line two changes with every file found and every percent: it is shown in
// place on a terminal and printed once, its last value, when the phase changes.
void CliHost::setStatusLine2(const std::string &text) {
    line2_ = text;
    line2Pending_ = true;
    DrawProgressLine();
}

void CliHost::setRunLog(const std::string &text) {
    if (text.empty())
        return;
    ClearProgressLine();
    // Standard error is flushed before writing to standard output, so the erased line is gone
    // before the log line appears on a shared terminal.
    std::fflush(stderr);
    const std::string line = stdoutIsTerminal_ ? EscapeForTerminal(text) : text;
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
    DrawProgressLine();
}

void CliHost::showProgressBar(bool visible) {
    // The timer restarts only when the bar goes from hidden to visible, so repeated calls do not
    // reset the time estimate.
    if (visible && !barVisible_)
        barShownAt_ = std::chrono::steady_clock::now();
    barVisible_ = visible;
    if (visible)
        DrawProgressLine();
}

void CliHost::setProgressBar(int percent) {
    // The percentage is only stored here; it shows at the next redraw, from a status update, a log
    // line or a resize.
    percent_ = percent;
}

std::optional<std::string> CliHost::AskAtTerminal(const std::string &question) {
    ClearProgressLine();
    std::fputs(question.c_str(), stderr);
    std::fflush(stderr);
    std::string answer;
    // The read fails at end of input or when Ctrl-C interrupts it; clear() lets a later prompt
    // read again.
    if (!std::getline(std::cin, answer)) {
        // End of input, or Ctrl-C interrupted the read: no answer.
        std::cin.clear();
        std::fputs("\n", stderr);
        return std::nullopt;
    }
    return answer;
}

OverwriteButton CliHost::askOverwrite(const std::string &path) {
    // The --overwrite choices answer without asking, and a standard input that is not a terminal
    // gets NoToAll, so such a run never overwrites.
    if (overwrite_ == OverwritePolicy::All)
        return OverwriteButton::YesToAll;
    if (overwrite_ == OverwritePolicy::None || !stdinIsTerminal_)
        return OverwriteButton::NoToAll;
    // Any word that is not recognised asks the same question again; Enter alone means No.
    for (;;) {
        const auto answer = AskAtTerminal(
            "The follwing file already exists, do you want to overwrite it?\n" + ForStderr(path) +
            "\n[y]es, yes to [a]ll, [n]o, n[o] to all, [c]ancel (Enter: no): ");
        if (!answer)
            return g_interruptSeen ? OverwriteButton::Cancel : OverwriteButton::Closed;
        const std::string word = Normalised(*answer);
        if (word == "y" || word == "yes")
            return OverwriteButton::Yes;
        if (word == "a" || word == "all")
            return OverwriteButton::YesToAll;
        if (word.empty() || word == "n" || word == "no")
            return OverwriteButton::No;
        if (word == "o" || word == "none")
            return OverwriteButton::NoToAll;
        if (word == "c" || word == "cancel")
            return OverwriteButton::Cancel;
    }
}

bool CliHost::confirmRemoval() {
    // When removal is confirmed in advance, no question is asked.
    if (confirmRemoval_)
        return true;
    if (!stdinIsTerminal_) {
        Flush();
        std::fputs("Removal of previously generated files declined: no terminal to confirm it "
                   "(use --yes).\n",
                   stderr);
        return false;
    }
    const auto answer = AskAtTerminal(
        "Warning - Be sure you wish to do this!\n"
        "You have chosen to remove files previously generated by this program,\n"
        "this will remove files that match a certain naming convention (that you choose) "
        "such as:\n" +
        ForStderr(removalExamples) + "\nAre you sure you wish to continue? [y/N]: ");
    // End of input or Ctrl-C counts as declining.
    if (!answer)
        return false;
    const std::string word = Normalised(*answer);
    return word == "y" || word == "yes";
}

void CliHost::showInfo(const std::string &text) {
    if (cancelled && cancelled())
        return; // a cancelled command never reports itself done
    Flush();
    const std::string shown = stdoutIsTerminal_ ? EscapeForTerminal(text, LineBreaks::Keep) : text;
    std::fprintf(stdout, "%s\n", shown.c_str());
    std::fflush(stdout);
}

void CliHost::showError(int number, const std::string &description) {
    Flush();
    std::fprintf(stderr, "Error: %d\n%s\n", number, ForStderr(description).c_str());
    DrawProgressLine();
}

void CliHost::showMessage(const std::string &, const std::string &text, MessageIcon) {
    Flush();
    std::string plain = text;
    // Each CRLF becomes LF, so the Keep mode keeps the break instead of escaping the carriage
    // return as \x0D.
    for (std::size_t at; (at = plain.find("\r\n")) != std::string::npos;)
        plain.replace(at, 2, "\n");
    std::fprintf(stderr, "%s\n", ForStderr(plain).c_str());
    DrawProgressLine();
}

} // namespace varave
