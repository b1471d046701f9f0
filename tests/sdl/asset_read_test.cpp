// Asset reads: regular files only, each kind within its limit, through the plain reader and through
// SDL's RWops alike; and the threaded reads that use them never hold up the program's end.

#include "engine/sdl/asset_read.h"
#include "engine/sdl/sdl_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>

namespace jt::sdl {
namespace {

namespace fs = std::filesystem;

// Fills a temporary folder for each test with a good document, a FIFO, a link to a device and two
// oversize files, and removes it afterwards. One table of refusals runs through both readers as a
// parameterised suite. ThreadedFiles then reads from the same folder, with its own reader or with
// one that blocks until released, and last the built program starts on an asset folder that holds
// a FIFO.
class AssetReadFolder : public ::testing::Test {
protected:
    static fs::path folder() { return fs::temp_directory_path() / ("jt-asset-read-" + std::to_string(::getpid())); }
    void SetUp() override {
        fs::create_directories(folder() / "a-folder");
        std::ofstream(folder() / "data.xml") << "<ROOT/>";
        // Opening a FIFO to read blocks until a writer comes, and none does here. mkfifo fails if
        // the name exists, so the folder must start without it.
        ASSERT_EQ(::mkfifo((folder() / "fifo.xml").c_str(), 0600), 0);
        // The device never reaches an end and reports size 0, so a check of size alone would let
        // it through.
        fs::create_symlink("/dev/zero", folder() / "zero.xml");
        // Sparse: 5 MB long, no disk taken.
        std::ofstream(folder() / "big.xml").close();
        fs::resize_file(folder() / "big.xml", 5u << 20);
        std::ofstream(folder() / "font.ttf").close();
        // The same 5,242,880 bytes as big.xml: over a document's limit, under a font's, so the
        // kind decides.
        fs::resize_file(folder() / "font.ttf", 5u << 20);
    }
    void TearDown() override { fs::remove_all(folder()); }
    std::string at(const char* name) { return (folder() / name).string(); }
};

struct Refusal {
    const char* file;
    AssetKind kind;
    const char* error;
};

const Refusal kRefusals[] = {
    {"fifo.xml", AssetKind::Document, "not a regular file"},
    {"zero.xml", AssetKind::Document, "not a regular file"},
    {"a-folder", AssetKind::Picture, "not a regular file"},
    {"big.xml", AssetKind::Document, "5 MB is more than the 4 MB a document may have"},
    {"nothing.xml", AssetKind::Document, "No such file or directory"},
};

// WithParamInterface rather than TestWithParam, which would bring in a second ::testing::Test
// base.
class AssetReaders : public AssetReadFolder, public ::testing::WithParamInterface<AssetReader> {};

TEST_P(AssetReaders, RefuseWhatIsNotARegularFileWithinItsKindsLimit) {
    AssetReader read = GetParam();
    for (const Refusal& r : kRefusals) {
        // The old content is there to prove that a refusal empties the string.
        std::string data = "left over", why;
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(read(at(r.file), r.kind, &data, &why)) << r.file;
        EXPECT_EQ(why, r.error) << r.file;
        EXPECT_EQ(data, "") << r.file;
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1)) << r.file << " is refused at once";
    }
    std::string data, why;
    EXPECT_TRUE(read(at("data.xml"), AssetKind::Document, &data, &why)) << why;
    EXPECT_EQ(data, "<ROOT/>");
    EXPECT_TRUE(read(at("font.ttf"), AssetKind::Font, &data, &why)) << "5 MB is within a font's 32 MB";
    // The string still held the 7 bytes of data.xml, so a reader that appended would give
    // 5,242,887.
    EXPECT_EQ(data.size(), 5u << 20);
}

INSTANTIATE_TEST_SUITE_P(PlainAndSdl, AssetReaders, ::testing::Values(&readAssetFile, &readAssetRW));

TEST(AssetLimits, AreFarAboveTheRealFiles) {
    EXPECT_EQ(assetLimit(AssetKind::Document), 4u << 20);
    EXPECT_EQ(assetLimit(AssetKind::Library), 16u << 20);
    EXPECT_EQ(assetLimit(AssetKind::Picture), 16u << 20);
    EXPECT_EQ(assetLimit(AssetKind::Sound), 64u << 20);
    EXPECT_EQ(assetLimit(AssetKind::Font), 32u << 20);
}

using ThreadedFilesReads = AssetReadFolder;

TEST_F(ThreadedFilesReads, AFifoFailsAtOnceWithOneTraceLine) {
    // Declared before files, so it outlives the object whose callback refers to it.
    std::vector<std::string> trace;
    ThreadedFiles files(folder().string(), [&](const std::string& l) { trace.push_back(l); });
    int failed = 0;
    files.read("fifo.xml", [&](bool ok, std::string data) { failed += !ok && data.empty(); });
    ASSERT_TRUE(files.waitForReads(5000)) << "a FIFO nobody writes is never waited for";
    files.poll();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(trace, std::vector<std::string>{"file: cannot read 'fifo.xml': not a regular file"});
}

TEST_F(ThreadedFilesReads, WithoutThreadsAReadIsDoneInPollOnly) {
    WorkQueueDef noThreads;
    noThreads.threads = 0;
    ThreadedFiles files(folder().string(), {}, noThreads);
    // Neither a result nor "failed", so it shows that the callback has not run.
    std::string got = "-";
    files.read("data.xml", [&](bool ok, std::string data) { got = ok ? data : "failed"; });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(got, "-");
    files.poll();
    EXPECT_EQ(got, "<ROOT/>");
}

// A read that never ends (a stalled network mount): the reads end at once all the same.
std::promise<void> unstuck;
// At namespace scope because the worker may still wait on it after the ThreadedFiles is gone. A
// promise can be set only once in a process.
std::shared_future<void> unstuckFuture = unstuck.get_future().share();
// Writes through why only after its release, so that string must outlive the ThreadedFiles that
// asked.
bool stuckRead(const std::string&, AssetKind, std::string*, std::string* why) {
    unstuckFuture.wait();
    *why = "stalled";
    return false;
}

TEST_F(ThreadedFilesReads, TheEndNeverWaitsForAReadThatNeverReturns) {
    int completions = 0;
    auto t0 = std::chrono::steady_clock::now();
    {
        // The inner block puts the destructor inside the measured time. The release comes after
        // it, so a destructor that joined the worker would hang here.
        ThreadedFiles files(folder().string(), {}, {}, &stuckRead);
        files.read("data.xml", [&](bool, std::string) { ++completions; });
        EXPECT_FALSE(files.waitForReads(50));
        files.poll();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
    unstuck.set_value();  // the worker finishes long after; what it read goes nowhere
    // Gives the worker time to finish while completions is still in scope, so a late callback
    // would be counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(completions, 0);
}

// The program itself: a library file that is a FIFO nobody writes stops start-up at once with one
// line, where reading it used to wait for good.
TEST_F(AssetReadFolder, AFifoInTheLibraryStopsStartUpAtOnceWithOneLine) {
    fs::path assets = folder() / "assets";
    fs::create_directories(assets / "library");
    // A link keeps its target as written, so JT_ASSETS_DIR must be absolute. The library is a real
    // folder, so that home.xml can be replaced without touching the assets.
    for (const auto& e : fs::directory_iterator(JT_ASSETS_DIR))
        if (e.path().filename() != "library") fs::create_symlink(e.path(), assets / e.path().filename());
    for (const auto& e : fs::directory_iterator(fs::path(JT_ASSETS_DIR) / "library"))
        if (e.path().filename() != "home.xml") fs::copy_file(e.path(), assets / "library" / e.path().filename());
    ASSERT_EQ(::mkfifo((assets / "library" / "home.xml").c_str(), 0600), 0);
    // popen reads standard output only, hence 2>&1. A start-up that hangs is ended by timeout with
    // status 124, not the 1 expected below.
    std::string command = "timeout 10 " JT_BINARY " --assets '" + assets.string() + "' --check-library 2>&1";
    auto t0 = std::chrono::steady_clock::now();
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_TRUE(out);
    std::string text;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, out)) text.append(buf, n);
    // pclose gives a wait status, not an exit code, so it is unpacked before comparing.
    int status = ::pclose(out);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(text, "jelajah-tubuh: broken assets in '" + assets.string() +
                        "': library/home.xml: cannot read: not a regular file\n");
}

}  // namespace
}  // namespace jt::sdl
