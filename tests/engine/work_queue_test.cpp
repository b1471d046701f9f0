// The work queue with real threads and without any, as file reads, decoding and rasterising use it.

#include "engine/work_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace jt {
namespace {

using Clock = std::chrono::steady_clock;

// take() hands over what has finished and keeps nothing back, so a second call straight after
// gives an empty vector. The tickets are dropped: the tests compare only the values and their
// order.
std::vector<std::string> results(WorkQueue<std::string>& q) {
    std::vector<std::string> out;
    for (auto& [ticket, r] : q.take()) out.push_back(r);
    return out;
}

// A job that blocks until released: the queue's one worker is busy while the test queues more.
struct Gate {
    std::promise<void> open;
    // Made from open, which must therefore stay declared before it. Each job copies this shared
    // future, so it reads nothing of the Gate while it waits.
    std::shared_future<void> opened = open.get_future().share();
    std::function<std::string()> job(std::string name) {
        return [f = opened, name] {
            f.wait();
            return name;
        };
    }
};

TEST(WorkQueue, RunsByPriorityThenInOrderAndDeliversOnlyInTake) {
    WorkQueue<std::string> q;
    Gate gate;
    q.push(gate.job("first"));
    // A lower number runs sooner: pushed as 2, 1, 1, 0 behind the gate, these come back as now
    // (0), a and b (1, in push order), ahead (2).
    q.push([] { return std::string("ahead"); }, 2);
    q.push([] { return std::string("a"); }, 1);
    q.push([] { return std::string("b"); }, 1);
    q.push([] { return std::string("now"); }, 0);
    gate.open.set_value();
    ASSERT_TRUE(q.wait(5000));
    EXPECT_EQ(results(q), (std::vector<std::string>{"first", "now", "a", "b", "ahead"}));
    EXPECT_TRUE(results(q).empty());
    EXPECT_EQ(q.pending(), 0u);
}

TEST(WorkQueue, ACancelledJobNeverDeliversWhereverItWas) {
    WorkQueue<std::string> q;
    Gate gate;
    auto running = q.push(gate.job("running"));
    auto queued = q.push([] { return std::string("queued"); });
    auto finished = q.push([] { return std::string("finished"); });
    auto kept = q.push([] { return std::string("kept"); }, 3);
    // Both cancels come while the gate is still shut, so the gated job cannot have finished. The
    // value it returns once the gate opens is dropped.
    EXPECT_TRUE(q.cancel(queued));
    EXPECT_TRUE(q.cancel(running));
    gate.open.set_value();
    ASSERT_TRUE(q.wait(5000));
    EXPECT_TRUE(q.cancel(finished)) << "finished, not yet taken";
    EXPECT_FALSE(q.cancel(12345));
    EXPECT_EQ(results(q), std::vector<std::string>{"kept"});
    (void)kept;
}

TEST(WorkQueue, AJobInStepsStopsBetweenStepsOnceCancelled) {
    WorkQueue<std::string> q;
    std::atomic<int> steps{0};
    std::promise<void> second;
    auto reached = second.get_future();
    std::atomic<bool> cancelled{false};
    auto t = q.pushSteps([&]() -> std::optional<std::string> {
        // Step 2 reports itself and then spins until the flag is set, which holds the job inside a
        // step while the test cancels it.
        if (++steps == 2) second.set_value();
        while (steps >= 2 && !cancelled) std::this_thread::yield();
        return std::nullopt;  // never done by itself
    });
    reached.wait();
    // Cancel first, then let the step return. The other way round the worker could begin a third
    // step before it hears of the cancel, and the count would be 3.
    q.cancel(t);
    cancelled = true;
    ASSERT_TRUE(q.wait(5000));
    EXPECT_EQ(steps.load(), 2);
    EXPECT_TRUE(results(q).empty());
}

TEST(WorkQueue, WorkAheadWaitsWhileItsResultsAreNotTaken) {
    WorkQueueDef def;
    def.threads = 2;
    def.aheadLimit = 1;
    WorkQueue<std::string> q(def);
    q.push([] { return std::string("ahead 1"); }, 1);
    q.push([] { return std::string("ahead 2"); }, 1);
    q.push([] { return std::string("needed"); }, 0);
    // Of three jobs, "ahead 1" and "needed" can finish, which brings pending down to 1. The 5
    // seconds only bound the polling.
    for (auto end = Clock::now() + std::chrono::seconds(5); Clock::now() < end && q.pending() > 1;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(q.pending(), 1u) << "the second piece ahead waits for the first one's result to be taken";
    auto first = results(q);
    EXPECT_EQ(first.size(), 2u);
    ASSERT_TRUE(q.wait(5000));
    EXPECT_EQ(results(q), std::vector<std::string>{"ahead 2"});
}

TEST(WorkQueue, TheEndNeverWaitsForAStuckJobNorCallsOnDoneAfterIt) {
    // Shared pointers, captured by value below, because the worker and its callbacks can outlive
    // the queue and the block that made them.
    auto gate = std::make_shared<Gate>();
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto worker_done = std::make_shared<std::promise<void>>();
    auto ended = worker_done->get_future();
    auto t0 = Clock::now();
    {
        WorkQueueDef def;
        def.onDone = [calls] { ++*calls; };
        def.onWorkerEnd = [worker_done] { worker_done->set_value(); };
        WorkQueue<std::string> q(def);
        q.push(gate->job("stuck"));
        q.push([] { return std::string("never run"); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(500));
    gate->open.set_value();  // the stuck read returns at last, long after the queue is gone
    // The worker's end is awaited before the count is read, so that a late onDone call would be
    // seen.
    ASSERT_EQ(ended.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(calls->load(), 0);
}

TEST(WorkQueue, WithoutThreadsJobsRunOnlyInSlicesOnTheCallersThread) {
    WorkQueueDef def;
    def.threads = 0;
    WorkQueue<std::string> q(def);
    auto caller = std::this_thread::get_id();
    int steps = 0;
    q.pushSteps([&]() -> std::optional<std::string> {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        if (++steps < 3) return std::nullopt;
        return std::string("three steps");
    });
    q.push([] { return std::string("one call"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(steps, 0) << "nothing runs by itself";
    // A budget of 0 still makes one step of progress: steps goes from 0 to 1.
    EXPECT_TRUE(q.runSlice(0)) << "a slice runs at least one step; more is left";
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(results(q).empty());
    EXPECT_FALSE(q.runSlice(1000));
    EXPECT_EQ(results(q), (std::vector<std::string>{"three steps", "one call"}));
    auto t = q.pushSteps([&]() -> std::optional<std::string> { return ++steps, std::nullopt; });
    q.runSlice(0);
    q.cancel(t);
    EXPECT_FALSE(q.runSlice(0)) << "a cancelled job in progress ends at its next step";
    EXPECT_EQ(q.pending(), 0u);
    q.push([] { return std::string("waited for"); });
    // With no worker thread, wait() has to run the job itself, on this thread, to return true with
    // the result ready.
    EXPECT_TRUE(q.wait());
    EXPECT_EQ(results(q), std::vector<std::string>{"waited for"});
}

}  // namespace
}  // namespace jt
