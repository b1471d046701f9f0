#pragma once
// Work done off the frame: file reads, sound decoding, rasterising. One type for all of them.
//
// 1. push() queues a job with a priority (lower first, then in the order pushed) and returns its
//    ticket at once; a job never runs inside push().
// 2. A worker (or, with no threads, runSlice() on the caller's thread between frames) runs the
//    job. A job is a step function: it is called until it returns a result, so a long job can be
//    cut into steps that a slice runs one at a time, and a cancelled job stops between steps.
// 3. take() hands the finished results to the main thread, in the order they finished.
// 4. The destructor never waits for a job in progress: workers hold the queue's state themselves,
//    and a worker stuck in a read that never returns is abandoned. What it makes afterwards is
//    destroyed, never delivered, and onDone is never called again.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/work_slices.h"

namespace jt {

struct WorkQueueDef {
    /// Workers, started as jobs arrive. 0: no threads; jobs run only in runSlice() and wait().
    unsigned threads = 1;
    /// Called after each finished job, on the thread that ran it (wakes a sleeping loop). Never
    /// called once the queue is destroyed.
    std::function<void()> onDone = {};
    /// Run by each worker thread as it ends (a platform's per-thread clean-up).
    std::function<void()> onWorkerEnd = {};
    /// Jobs of a priority above 0 (work ahead of need) start only while fewer than this many are
    /// running or finished and not taken, so work ahead never piles up results. wait() lifts it.
    size_t aheadLimit = std::numeric_limits<size_t>::max();
};

/// A queue of jobs that each make one Result. Result must own what it holds (a result dropped
/// after a cancel or the queue's end is simply destroyed). A job must not reach the queue's owner:
/// it may still be running after the owner is gone; give it copies or shared state.
template <class Result>
class WorkQueue {
public:
    using Ticket = uint64_t;
    /// One step of a job: the result when done, nothing when another step is wanted.
    using Step = std::function<std::optional<Result>()>;

    explicit WorkQueue(WorkQueueDef def = {}) : state_(std::make_shared<State>()) {
        state_->def = std::move(def);
        // Without threads at all (the browser) every queue runs in the slices between frames.
        if (!kWorkerThreads) {
            state_->def.threads = 0;
            slices_ = addWorkSlices([this] { return stepHere(true); });
        }
    }
    ~WorkQueue() {
        if (slices_) removeWorkSlices(slices_);
        {
            std::lock_guard lock(state_->mutex);
            state_->quit = true;
            state_->jobs.clear();
            state_->results.clear();
        }
        {
            std::lock_guard lock(state_->callMutex);  // waits only for an onDone in progress
            state_->def.onDone = nullptr;
        }
        state_->wake.notify_all();
    }
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    /// Queues a job made of one call; returns its ticket (never 0).
    Ticket push(std::function<Result()> job, int priority = 0) {
        return pushSteps([job = std::move(job)]() -> std::optional<Result> { return job(); }, priority);
    }
    /// Queues a job made of steps (see Step); returns its ticket (never 0).
    Ticket pushSteps(Step step, int priority = 0) {
        State& st = *state_;
        Ticket ticket;
        {
            std::lock_guard lock(st.mutex);
            ticket = st.next++;
            st.jobs.push_back({std::move(step), priority, ticket});
            if (st.workers < st.def.threads && st.workers < st.jobs.size() + st.running.size()) {
                ++st.workers;
                std::thread([s = state_] { work(s); }).detach();
            }
        }
        st.wake.notify_all();
        return ticket;
    }
    /// Drops a job: a queued one never runs; one in progress stops at its next step, or its result
    /// is destroyed when it finishes; a finished one not yet taken is destroyed. False when unknown.
    bool cancel(Ticket ticket) {
        std::lock_guard lock(state_->mutex);
        State& st = *state_;
        bool found = std::erase_if(st.jobs, [&](const Job& j) { return j.ticket == ticket; }) > 0;
        found = std::erase_if(st.results, [&](const Finished& r) { return r.ticket == ticket; }) > 0 || found;
        for (Running& r : st.running)
            if (r.ticket == ticket) found = r.cancelled = true;
        st.idle.notify_all();
        return found;
    }
    /// Drops the queued jobs (not those in progress) whose priority is at least minPriority;
    /// returns their tickets.
    std::vector<Ticket> cancelQueued(int minPriority) {
        std::vector<Ticket> out;
        std::lock_guard lock(state_->mutex);
        std::erase_if(state_->jobs, [&](const Job& j) {
            if (j.priority < minPriority) return false;
            out.push_back(j.ticket);
            return true;
        });
        state_->idle.notify_all();
        return out;
    }
    /// Gives a queued job another priority; false when it has started or is unknown.
    bool reprioritise(Ticket ticket, int priority) {
        bool found = false;
        {
            std::lock_guard lock(state_->mutex);
            for (Job& j : state_->jobs)
                if (j.ticket == ticket) {
                    j.priority = priority;
                    found = true;
                }
        }
        if (found) state_->wake.notify_all();
        return found;
    }
    /// The finished results, without waiting (main thread).
    std::vector<std::pair<Ticket, Result>> take() {
        std::vector<std::pair<Ticket, Result>> out;
        {
            std::lock_guard lock(state_->mutex);
            out.reserve(state_->results.size());
            for (Finished& f : state_->results) out.emplace_back(f.ticket, std::move(f.result));
            state_->results.clear();
        }
        // Taking results lets work ahead start again; taking nothing wakes nobody.
        if (!out.empty()) state_->wake.notify_all();
        return out;
    }
    /// Whether finished results wait to be taken.
    bool ready() const {
        std::lock_guard lock(state_->mutex);
        return !state_->results.empty();
    }
    /// Jobs queued or in progress.
    size_t pending() const {
        std::lock_guard lock(state_->mutex);
        return state_->jobs.size() + state_->running.size();
    }
    /// No threads: runs job steps on this thread for about budgetMs (at least one step when there is
    /// a job); true while jobs remain. With threads it does nothing and returns pending() > 0.
    bool runSlice(double budgetMs) {
        State& st = *state_;
        if (st.def.threads > 0) return pending() > 0;
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(budgetMs);
        do {
            if (!stepHere(true)) break;
        } while (std::chrono::steady_clock::now() < end);
        return pending() > 0;
    }
    /// Blocks until nothing is queued or in progress (tests, pictures taken without a window), for at
    /// most timeoutMs when it is not negative; false when it gave up. With no threads it runs them.
    bool wait(double timeoutMs = -1) {
        State& st = *state_;
        if (st.def.threads == 0) {
            auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(timeoutMs);
            while (stepHere(false))
                if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= end) return false;
            return true;
        }
        std::unique_lock lock(st.mutex);
        ++st.waiters;
        st.wake.notify_all();
        auto idle = [&] { return st.jobs.empty() && st.running.empty(); };
        bool done = true;
        if (timeoutMs < 0) st.idle.wait(lock, idle);
        else done = st.idle.wait_for(lock, std::chrono::duration<double, std::milli>(timeoutMs), idle);
        --st.waiters;
        return done;
    }

private:
    struct Job {
        Step step;
        int priority;
        Ticket ticket;
    };
    struct Running {
        Ticket ticket;
        int priority;
        bool cancelled = false;
    };
    struct Finished {
        Ticket ticket;
        int priority;
        Result result;
    };
    struct State {
        WorkQueueDef def;
        mutable std::mutex mutex;
        std::mutex callMutex;  // held while onDone runs, so the destructor can take it away
        std::condition_variable wake, idle;
        std::vector<Job> jobs;  // unordered; the lowest priority, then the lowest ticket, goes first
        std::vector<Running> running;
        std::vector<Finished> results;
        Ticket next = 1;
        unsigned workers = 0;
        int waiters = 0;
        bool quit = false;
        // The in-progress job of a queue without threads, between slices.
        std::optional<Job> current;

        typename std::vector<Job>::iterator best() {
            return std::min_element(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
                return a.priority != b.priority ? a.priority < b.priority : a.ticket < b.ticket;
            });
        }
        size_t aheadOut() const {
            size_t n = 0;
            for (const Running& r : running) n += r.priority > 0;
            for (const Finished& f : results) n += f.priority > 0;
            return n;
        }
        bool canStart() {
            if (jobs.empty()) return false;
            return best()->priority <= 0 || waiters > 0 || aheadOut() < def.aheadLimit;
        }
        // Under the lock: takes the next job and marks it running.
        Job begin() {
            auto b = best();
            Job job = std::move(*b);
            jobs.erase(b);
            running.push_back({job.ticket, job.priority});
            return job;
        }
        Running* find(Ticket t) {
            for (Running& r : running)
                if (r.ticket == t) return &r;
            return nullptr;
        }
        // Under the lock: the job is over; its result is kept unless cancelled or quitting.
        void end(Ticket t, std::optional<Result> r) {
            Running* run = find(t);
            bool keep = run && !run->cancelled && !quit && r;
            int priority = run ? run->priority : 0;
            std::erase_if(running, [&](const Running& x) { return x.ticket == t; });
            if (keep) results.push_back({t, priority, std::move(*r)});
            if (jobs.empty() && running.empty()) idle.notify_all();
        }
        bool cancelled(Ticket t) {
            Running* run = find(t);
            return quit || !run || run->cancelled;
        }
        void done() {
            std::lock_guard call(callMutex);
            if (def.onDone) def.onDone();
        }
    };

    // No threads: one step of the current job, or of the next one that may start. False when
    // there was nothing to run.
    bool stepHere(bool respectAheadLimit) {
        State& st = *state_;
        std::unique_lock lock(st.mutex);
        if (!st.current) {
            if (st.jobs.empty() || (respectAheadLimit && !st.canStart())) return false;
            st.current = st.begin();
        }
        Ticket t = st.current->ticket;
        if (st.cancelled(t)) {
            st.end(t, std::nullopt);
            st.current.reset();
            return true;
        }
        Step step = std::move(st.current->step);
        lock.unlock();
        std::optional<Result> r = step();
        lock.lock();
        if (!r && !st.cancelled(t)) {
            st.current->step = std::move(step);
            return true;
        }
        st.end(t, std::move(r));
        st.current.reset();
        lock.unlock();
        st.done();
        return true;
    }

    static void work(std::shared_ptr<State> state) {
        State& st = *state;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(st.mutex);
                st.wake.wait(lock, [&] { return st.quit || st.canStart(); });
                if (st.quit) break;
                job = st.begin();
            }
            std::optional<Result> r;
            for (;;) {
                r = job.step();
                if (r) break;
                std::lock_guard lock(st.mutex);
                if (st.cancelled(job.ticket)) break;
            }
            {
                std::lock_guard lock(st.mutex);
                st.end(job.ticket, std::move(r));
                if (st.quit) break;
            }
            st.done();
        }
        {
            std::lock_guard lock(st.mutex);
            --st.workers;
        }
        if (st.def.onWorkerEnd) st.def.onWorkerEnd();
    }

    std::shared_ptr<State> state_;
    int slices_ = 0;  // the source in runWorkSlices, without threads
};

}  // namespace jt
