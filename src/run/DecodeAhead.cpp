#include "run/DecodeAhead.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>

#include <csignal>

#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>

#include "core/Numbers.h"
#include "core/Paths.h"
#include "imaging/LibraryThreads.h"
#include "imaging/PictureLoader.h"
#include "run/RunDriver.h"

namespace varave {

namespace {

// A few fitted pictures may wait per worker, within a memory budget for large boxes.
constexpr std::size_t kWaitingPerWorker = 3;
constexpr std::size_t kWaitingBytes = 48u * 1024 * 1024;

// What tells whether a picture file is still the one a worker decoded: the run
// replaces files by renaming a new one over them, which gives a new inode, and any
// change in place moves the change time.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long modifiedSeconds = 0, modifiedNanoseconds = 0;
    long changedSeconds = 0, changedNanoseconds = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The identity of a regular file; none for anything else (missing, a folder, a pipe),
// which workers leave to the run thread.
std::optional<FileIdentity> IdentityOf(const std::string &path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileIdentity{info.st_dev,         info.st_ino,          info.st_size,
                        info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_ctim.tv_sec,
                        info.st_ctim.tv_nsec};
}

// The picture a line of files.txt will have its thumbnail made from without a
// conversion or capture first: the line itself for JPG and GIF, the JPG beside a BMP,
// TIF, PCX or TGA image when it exists already. None for every other line.
std::optional<std::string> PictureOfLine(const std::string &line) {
    if (line.empty())
        return std::nullopt;
    const std::string ext = ToLower(SplitPath(line, kExtension));
    if (ext == ".jpg" || ext == ".gif" || ext == ".jpeg")
        return line;
    if (ext == ".bmp" || ext == ".tif" || ext == ".pcx" || ext == ".tga") {
        std::string jpg = SameNamedJpg(line);
        if (FileExists(jpg))
            return jpg;
    }
    return std::nullopt;
}

std::size_t WaitingLimit(std::size_t workers, int boxWidth, int boxHeight) {
    const std::size_t pictureBytes =
        static_cast<std::size_t>(std::max(1, boxWidth)) * std::max(1, boxHeight) * 3;
    const std::size_t withinBudget = kWaitingBytes / pictureBytes;
    return std::clamp(withinBudget, workers, kWaitingPerWorker * workers);
}

// Blocks every signal on the calling thread while it lives; threads started meanwhile
// inherit the blocked set.
class SignalBlock {
  public:
    SignalBlock() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalBlock() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalBlock(const SignalBlock &) = delete;
    SignalBlock &operator=(const SignalBlock &) = delete;

  private:
    sigset_t before_{};
};

} // namespace

struct DecodeAhead::Job {
    enum class State { Queued, Running, Done };

    std::size_t line = 0;
    std::string path;
    int boxWidth = 0, boxHeight = 0;
    State state = State::Queued;
    // Filled by the worker before the state becomes Done.
    std::optional<FileIdentity> identity; // none when the result must not be used
    RgbImage picture;
    std::exception_ptr failure;
};

int DecodeThreadCount(int asked) {
    if (asked > 0)
        return asked;
    // The cores this process may run on (a taskset or container may allow fewer than
    // the machine has).
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::unique_ptr<DecodeAhead> DecodeAhead::Start(Engine &engine,
                                                const std::vector<std::string> &lines) {
    const int threads = DecodeThreadCount(engine.decodeJobs);
    if (threads <= 1)
        return nullptr;
    return std::make_unique<DecodeAhead>(engine, lines, threads);
}

DecodeAhead::DecodeAhead(Engine &engine, const std::vector<std::string> &lines, int workers)
    : engine_(engine), lines_(lines) {
    limit_ = WaitingLimit(static_cast<std::size_t>(workers), engine.options.boxWidth(),
                          engine.options.boxHeight());
    // Each worker decodes one picture at a time; the library's pool inside a picture
    // gets the cores left over, at least one thread.
    libraryThreadsBefore_ = LibraryThreadsPerPicture();
    const int cores = DecodeThreadCount(0);
    SetLibraryThreadsPerPicture(std::max(1, cores / workers));
    StartWorkers(workers);
    engine_.decodeAhead = this;
}

DecodeAhead::~DecodeAhead() {
    engine_.decodeAhead = nullptr;
    StopWorkers();
    SetLibraryThreadsPerPicture(libraryThreadsBefore_);
}

void DecodeAhead::StartWorkers(int count) {
    // Workers take no signals: Ctrl-C reaches the run thread, where it interrupts a
    // question on the terminal and cancels the run.
    const SignalBlock block;
    try {
        for (int i = 0; i < count; ++i) {
            workers_.emplace_back([this] { Work(); });
            pthread_setname_np(workers_.back().native_handle(), kDecodeThreadName);
        }
    } catch (const std::system_error &) {
        // Fewer threads than asked: the run goes on with those that started (with none,
        // the run thread decodes every picture itself).
    }
}

void DecodeAhead::StopWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        window_.clear();
    }
    workAvailable_.notify_all();
    for (std::thread &worker : workers_)
        worker.join();
    workers_.clear();
}

std::shared_ptr<DecodeAhead::Job> DecodeAhead::NextQueuedJob() const {
    for (const auto &job : window_)
        if (job->state == Job::State::Queued)
            return job;
    return nullptr;
}

void DecodeAhead::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        std::shared_ptr<Job> job;
        workAvailable_.wait(lock, [&] { return stopping_ || (job = NextQueuedJob()); });
        if (stopping_)
            return;
        job->state = Job::State::Running;
        lock.unlock();

        const auto before = IdentityOf(job->path);
        if (before) {
            try {
                job->picture = LoadThumbnail(job->path, job->boxWidth, job->boxHeight);
            } catch (...) {
                job->failure = std::current_exception();
            }
            // Changed while being read: the run thread reads it again.
            if (IdentityOf(job->path) == before)
                job->identity = before;
        }

        lock.lock();
        job->state = Job::State::Done;
        jobDone_.notify_all();
    }
}

void DecodeAhead::QueueAhead(int boxWidth, int boxHeight) {
    next_ = std::max(next_, current_);
    bool queued = false;
    while (window_.size() < limit_ && next_ < lines_.size()) {
        const std::size_t line = next_++;
        if (auto path = PictureOfLine(lines_[line])) {
            auto job = std::make_shared<Job>();
            job->line = line;
            job->path = std::move(*path);
            job->boxWidth = boxWidth;
            job->boxHeight = boxHeight;
            window_.push_back(std::move(job));
            queued = true;
        }
    }
    if (queued)
        workAvailable_.notify_all();
}

void DecodeAhead::MoveTo(std::size_t index) {
    const int boxWidth = engine_.options.boxWidth(), boxHeight = engine_.options.boxHeight();
    std::lock_guard lock(mutex_);
    current_ = index;
    // A line's result that was never taken (its thumbnail failed before loading) is
    // dropped; a worker still decoding it finishes into the void.
    std::erase_if(window_, [&](const auto &job) { return job->line < current_; });
    QueueAhead(boxWidth, boxHeight);
}

std::shared_ptr<DecodeAhead::Job> DecodeAhead::TakeJob(const std::string &path, int boxWidth,
                                                       int boxHeight) {
    std::unique_lock lock(mutex_);
    const auto found = std::find_if(window_.begin(), window_.end(), [&](const auto &job) {
        return job->line == current_ && job->path == path;
    });
    if (found == window_.end())
        return nullptr;
    std::shared_ptr<Job> job = *found;
    window_.erase(found);
    QueueAhead(boxWidth, boxHeight);
    // Not started yet: the run thread would wait for nothing, so it decodes it itself.
    if (job->state == Job::State::Queued)
        return nullptr;
    jobDone_.wait(lock, [&] { return job->state == Job::State::Done; });
    if (job->boxWidth != boxWidth || job->boxHeight != boxHeight)
        return nullptr;
    return job;
}

RgbImage DecodeAhead::Take(const std::string &path) {
    const int boxWidth = engine_.options.boxWidth(), boxHeight = engine_.options.boxHeight();
    const std::shared_ptr<Job> job = TakeJob(path, boxWidth, boxHeight);
    if (!job || !job->identity || IdentityOf(path) != job->identity)
        return LoadThumbnail(path, boxWidth, boxHeight);
    if (job->failure)
        std::rethrow_exception(job->failure);
    return std::move(job->picture);
}

} // namespace varave
