#pragma once
// File reads on a worker thread, completed on the main thread by poll().

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/work_queue.h"

namespace jt::sdl {

/// Reads documents relative to an assets folder through readAssetRW() on one worker thread, in the
/// order asked. A completion runs only inside poll(), never inside read(); reads started by a
/// completion finish at a later poll. A read refused or failed completes as failed, with one trace
/// line naming the file and why.
class ThreadedFiles : public FileReader {
public:
    /// `reader` reads each file (readAssetRW unless given).
    explicit ThreadedFiles(std::string assetsDir, std::function<void(const std::string&)> trace = {},
                           WorkQueueDef queue = {}, AssetReader reader = nullptr);
    /// Never waits for a read in progress (a read that never ends is abandoned); completions not
    /// yet polled are dropped.
    ~ThreadedFiles() override = default;
    ThreadedFiles(const ThreadedFiles&) = delete;
    ThreadedFiles& operator=(const ThreadedFiles&) = delete;

    void read(const std::string& path, Done done) override;
    /// Completes the reads that are done; with a queue of no threads, reads for a slice first.
    void poll() override;
    /// Blocks until every read started so far has been read from disk, or for at most timeoutMs
    /// when it is not negative (false: it gave up); poll() still completes them.
    bool waitForReads(double timeoutMs = -1) { return queue_.wait(timeoutMs); }

private:
    struct Read {
        bool ok = false;
        std::string data;  ///< the file, or why it could not be read
    };
    struct Waiting {
        std::string path;
        Done done;
    };

    std::string root_;
    std::function<void(const std::string&)> trace_;
    AssetReader reader_;
    std::map<uint64_t, Waiting> waiting_;
    std::vector<Waiting> unfetched_;  // in the browser: reads of files that have not arrived yet
    WorkQueue<Read> queue_;
};

}  // namespace jt::sdl
