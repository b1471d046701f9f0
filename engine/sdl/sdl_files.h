#pragma once
// File reads on a worker thread, completed on the main thread by poll().

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"

namespace jt::sdl {

/// Reads files relative to an assets folder on one worker thread, in the order asked. A completion
/// runs only inside poll(), never inside read(); reads started by a completion finish at a later poll.
class ThreadedFiles : public FileReader {
public:
    explicit ThreadedFiles(std::string assetsDir);
    /// Stops the worker; completions not yet polled are dropped.
    ~ThreadedFiles() override;
    ThreadedFiles(const ThreadedFiles&) = delete;
    ThreadedFiles& operator=(const ThreadedFiles&) = delete;

    void read(const std::string& path, Done done) override;
    void poll() override;
    /// Blocks until every read started so far has been read from disk; poll() still completes them.
    void waitForReads();

private:
    struct Job {
        std::string path;
        Done done;
        bool ok = false;
        std::string data;
    };
    void workLoop();

    std::string root_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::vector<Job> finished_;
    int reading_ = 0;
    bool quit_ = false;
    std::thread worker_;
};

}  // namespace jt::sdl
