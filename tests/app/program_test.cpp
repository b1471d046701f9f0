// The built program as a user starts it, from a working directory that has no assets: its exit
// status and what it says.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The status starts at -1, which no exiting program can return, so a run that never started cannot
// match an expected status.
struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr together
};

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes that run side by side out
        // of each other's folders.
        dir = fs::temp_directory_path() / ("jt-program-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, so the test starts
        // with an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program in `dir` with the shell words in `args`.
    Outcome run(const std::string& args, const std::string& input = "") {
        // For "--help" the shell gets: cd 'dir' && 'binary' --help 2>&1. The arguments are pasted
        // unquoted, so the shell splits them and '' becomes an empty argument. The input is a
        // printf format inside single quotes, so it must hold no single quote or percent sign. The
        // pipe binds tighter than &&, so the program still runs in the folder, and as the last
        // command of the pipe it gives the exit status.
        std::string cmd = "cd '" + dir.string() + "' && " + (input.empty() ? "" : "printf '" + input + "' | ") + "'" +
                          JT_BINARY + "' " + args + " 2>&1";
        Outcome r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        // Reads until the program closes its output. Closing the pipe earlier could cut off a
        // program that is still writing.
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
        int st = pclose(p);
        // pclose returns a wait status, not an exit code: the code must be unpacked, and it has
        // meaning only after a normal exit.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }

    fs::path dir;
};

TEST_F(Program, HelpAndVersion) {
    Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with the usage line.
    EXPECT_EQ(help.output.rfind("usage: jelajah-tubuh", 0), 0u) << help.output;
    Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.output.starts_with("jelajah-tubuh ") && version.output.ends_with("\n") &&
                version.output.find("unknown") == std::string::npos)
        << version.output;
}

// The working directory is the empty test folder, so the assets must be found by some other route.
// Since stderr is merged in, the exact comparison also rules out warnings.
TEST_F(Program, FindsTheBuildsAssetsFromAnyWorkingDirectory) {
    Outcome r = run("--check-library");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "library ok\n");
}

TEST_F(Program, RefusalsAreOneLineWithTheirStatus) {
    // These give two rows something of the wrong kind: a folder where a script file is expected,
    // and an assets folder without library/. The rows can use relative names because run() changes
    // into `dir` first.
    fs::create_directories(dir / "scripts.d");
    fs::create_directories(dir / "empty");
    struct Case {
        std::string args;
        int status;
        std::string output;
    };
    // Status 2 goes with a command line or script that is not accepted, status 1 with work that
    // failed, such as writing the picture or finding the assets. On Linux /dev/full opens normally
    // and fails on writing, so that row covers an error that comes after a successful open.
    for (const Case& c : {
             Case{"--bogus", 2, "jelajah-tubuh: unknown option '--bogus' (see --help)\n"},
             Case{"--screenshot x.png --frames -1", 2,
                  "jelajah-tubuh: --frames needs a whole number from 1 to 108000, not '-1'\n"},
             Case{"--screenshot x.png --frames 99999999999", 2,
                  "jelajah-tubuh: --frames needs a whole number from 1 to 108000, not '99999999999'\n"},
             Case{"--headless --script scripts.d", 2, "jelajah-tubuh: script 'scripts.d' is a folder, not a file\n"},
             Case{"--headless --script missing.txt", 2, "jelajah-tubuh: cannot read script 'missing.txt'\n"},
             Case{"--assets '' --check-library", 2, "jelajah-tubuh: --assets needs DIR, not an empty name\n"},
             Case{"--screenshot /dev/full --frames 1", 1,
                  "jelajah-tubuh: screenshot failed: screenshot: cannot write '/dev/full': No space left on device\n"},
             Case{"--screenshot no/such/folder/x.png --frames 1", 1,
                  "jelajah-tubuh: screenshot failed: screenshot: cannot write 'no/such/folder/x.png': No such file or "
                  "directory\n"},
             Case{"--assets nowhere --check-library", 1, "jelajah-tubuh: no assets folder at 'nowhere'\n"},
             Case{"--assets empty --check-library", 1,
                  "jelajah-tubuh: 'empty' is not an assets folder: it has no library/ folder\n"},
         }) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.output, c.output) << c.args;
    }
    // The rows that name x.png in this folder are refused for their frame count, and a refusal
    // must leave no picture behind.
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST_F(Program, BrokenLibraryNamesTheFolderAndTheFault) {
    fs::create_directories(dir / "broken" / "library");
    // The text breaks off inside a tag on its second line, which is why the message must say
    // main.xml:2. The temporary stream closes at the end of the statement, so the file is complete
    // before the program reads it.
    std::ofstream(dir / "broken" / "library" / "main.xml") << "<library>\n<symbol";
    // Checked alone, or read beside SDL's start for the window (which then never opens).
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Both runs inherit the dummy video driver from this process's environment, so the second
    // needs no display. The same message is expected on both routes.
    for (const char* args : {"--assets broken --check-library", "--assets broken --software"}) {
        Outcome r = run(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_TRUE(r.output.starts_with("jelajah-tubuh: broken assets in 'broken': library/main.xml:2: ")) << r.output;
        // Exactly one line break means that the fault is reported once, with nothing from SDL
        // beside it.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

TEST_F(Program, ScriptErrorsExitWithTwo) {
    Outcome r = run("--headless --script -", "frames 1\\nwait inf\\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("error: 2: bad number 'inf'\n"), std::string::npos) << r.output;
}

}  // namespace
