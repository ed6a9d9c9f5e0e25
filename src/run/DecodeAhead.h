// Decoding ahead in the thumbnail phase: while the run thread handles one line of
// files.txt, worker threads load and fit the pictures of the next lines. Workers only
// read picture files; every write, message, prompt and log line stays on the run
// thread, in the order one thread would produce, and the run thread takes each
// worker's result (the fitted pixels or the load failure) when it reaches that line.
//
// A worker's result is used only if the picture file is still the one decoded (same
// file, size and times) and the box is unchanged; otherwise the run thread decodes the
// picture itself, as it does for the pictures it converts or captures first.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Engine.h"
#include "core/RgbImage.h"

namespace varave {

// Name of the worker threads, as the system lists them.
inline constexpr const char *kDecodeThreadName = "varave-decode";

// The decoding threads a run uses: `asked` when positive, else one per core.
int DecodeThreadCount(int asked);

class DecodeAhead {
  public:
    // The stage for a thumbnail phase over `lines` (which must outlive it), or none
    // when the engine decodes on the run thread alone. Attaches itself to the engine.
    static std::unique_ptr<DecodeAhead> Start(Engine &engine,
                                              const std::vector<std::string> &lines);

    DecodeAhead(Engine &engine, const std::vector<std::string> &lines, int workers);
    // Stops the workers, discards what they decoded and waits for them to end.
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead &) = delete;
    DecodeAhead &operator=(const DecodeAhead &) = delete;

    // The run thread is at line `index`: results of earlier lines are dropped and the
    // lines ahead are queued while there is room.
    void MoveTo(std::size_t index);

    // The picture at `path` fitted to the current box, for the current line: a
    // worker's result when it is still valid (waiting for it if it is being decoded),
    // else decoded here. Throws what loading the picture throws.
    RgbImage Take(const std::string &path);

  private:
    struct Job;

    void StartWorkers(int count);
    void StopWorkers();
    void Work();
    std::shared_ptr<Job> NextQueuedJob() const;
    void QueueAhead(int boxWidth, int boxHeight);
    std::shared_ptr<Job> TakeJob(const std::string &path, int boxWidth, int boxHeight);

    Engine &engine_; // used on the run thread only
    const std::vector<std::string> &lines_;
    std::size_t limit_ = 0;   // results queued, in work or waiting, at most
    std::size_t current_ = 0; // the run thread's line
    std::size_t next_ = 0;    // the next line to consider for queueing
    int libraryThreadsBefore_ = 0;

    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable jobDone_;
    std::vector<std::shared_ptr<Job>> window_; // in line order
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace varave
