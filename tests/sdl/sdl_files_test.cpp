/*
 * Checks that file reads run in the background but report back only inside poll(). Each test
 * starts a read, blocks in waitForReads() until it is off the disk, then polls to run its
 * completion. Waiting first makes the outcome independent of thread timing.
 */
#include "engine/sdl/sdl_files.h"

#include <gtest/gtest.h>

#include <optional>

namespace jt::sdl {
namespace {

// Held in an optional, so "not completed yet" stays distinct from "failed with empty data".
struct Result {
    bool ok;
    std::string data;
};

TEST(ThreadedFiles, CompletesOnlyInALaterPoll) {
    ThreadedFiles files(JT_SOURCE_DIR);
    std::optional<Result> got;
    files.read("tests/sdl/fixtures/halves.svg", [&](bool ok, std::string data) { got = Result{ok, std::move(data)}; });
    EXPECT_FALSE(got);
    files.waitForReads();
    EXPECT_FALSE(got) << "read from disk, but completed outside poll()";
    files.poll();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->data.rfind("<svg", 0), 0u);
}

TEST(ThreadedFiles, AMissingFileFails) {
    ThreadedFiles files(JT_SOURCE_DIR);
    std::optional<Result> got;
    files.read("tests/sdl/fixtures/nothing.xml", [&](bool ok, std::string data) { got = Result{ok, std::move(data)}; });
    files.waitForReads();
    files.poll();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->data, "");
}

TEST(ThreadedFiles, AReadStartedByACompletionWaitsForTheNextPoll) {
    ThreadedFiles files(JT_SOURCE_DIR);
    std::vector<std::string> order;
    files.read("tests/sdl/fixtures/halves.svg", [&](bool, std::string) {
        order.push_back("first");
        files.read("tests/sdl/fixtures/broken.svg",
                   [&](bool ok, std::string data) { order.push_back(ok ? "second " + data : "second failed"); });
        // Without this wait the second read might simply be late, and the test would pass even if
        // poll() also ran completions queued during it.
        files.waitForReads();  // the second is on the queue before this poll ends
    });
    files.waitForReads();
    files.poll();
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    files.poll();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second not an svg at all"}));
}

}  // namespace
}  // namespace jt::sdl
