#include "engine/sdl/sdl_files.h"

#include <fstream>
#include <sstream>

namespace jt::sdl {

ThreadedFiles::ThreadedFiles(std::string assetsDir) : root_(std::move(assetsDir)) {
    if (!root_.empty() && root_.back() != '/') root_ += '/';
    worker_ = std::thread([this] { workLoop(); });
}

ThreadedFiles::~ThreadedFiles() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void ThreadedFiles::workLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
            if (quit_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++reading_;
        }
        std::ifstream in(root_ + job.path, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            job.ok = !in.bad();
            job.data = std::move(text).str();
        }
        {
            std::lock_guard lock(mutex_);
            finished_.push_back(std::move(job));
            --reading_;
        }
        idle_.notify_all();
    }
}

void ThreadedFiles::read(const std::string& path, Done done) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({path, std::move(done), false, {}});
    }
    wake_.notify_one();
}

void ThreadedFiles::poll() {
    std::vector<Job> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(finished_);
    }
    for (auto& j : ready) j.done(j.ok, std::move(j.data));
}

void ThreadedFiles::waitForReads() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty() && reading_ == 0; });
}

}  // namespace jt::sdl
