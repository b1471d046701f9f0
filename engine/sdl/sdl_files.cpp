/*
 * Moves file reads off the main thread while keeping the completions on it. read() turns a path
 * into a queue job and files the completion under the job's ticket, or parks the request while the
 * file is not fetched yet. poll() retries the parked requests, then matches finished jobs to
 * completions by ticket, so completions depend on poll() being called regularly.
 */
#include "engine/sdl/sdl_files.h"

#include <SDL.h>

#include "engine/sdl/asset_read.h"
#include "engine/sdl/web_work.h"

namespace jt::sdl {

ThreadedFiles::ThreadedFiles(std::string assetsDir, std::function<void(const std::string&)> trace, WorkQueueDef queue,
                             AssetReader reader)
    : root_(std::move(assetsDir)), trace_(std::move(trace)), reader_(reader ? reader : &readAssetRW), queue_([&] {
          // A caller's own onWorkerEnd replaces this default, and must then free SDL's
          // thread-local data itself.
          if (!queue.onWorkerEnd) queue.onWorkerEnd = [] { SDL_TLSCleanup(); };
          return std::move(queue);
      }()) {
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

void ThreadedFiles::read(const std::string& path, Done done) {
    if (!webFileReady(root_ + path)) {  // in the browser: not fetched yet, read at a later poll
        unfetched_.push_back({path, std::move(done)});
        return;
    }
    // The job holds copies of the path and reader, so it never touches this object from the
    // worker.
    uint64_t ticket = queue_.push([file = root_ + path, reader = reader_] {
        Read r;
        std::string why;
        r.ok = reader(file, AssetKind::Document, &r.data, &why);
        if (!r.ok) r.data = std::move(why);
        return r;
    });
    waiting_[ticket] = {path, std::move(done)};
}

void ThreadedFiles::poll() {
    queue_.runSlice(4);
    if (!unfetched_.empty()) {
        std::vector<Waiting> again;
        // Swapped out first, because read() appends to unfetched_ again when a file is still
        // missing.
        again.swap(unfetched_);
        for (auto& w : again) read(w.path, std::move(w.done));
    }
    for (auto& [ticket, r] : queue_.take()) {
        auto it = waiting_.find(ticket);
        if (it == waiting_.end()) continue;
        Waiting w = std::move(it->second);
        // Erased before the completion runs, since that may call read() and add entries to the
        // map.
        waiting_.erase(it);
        if (!r.ok) {
            if (trace_) trace_("file: cannot read '" + w.path + "': " + r.data);
            r.data.clear();
        }
        w.done(r.ok, std::move(r.data));
    }
}

}  // namespace jt::sdl
