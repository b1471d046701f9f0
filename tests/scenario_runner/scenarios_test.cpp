// Runs every tests/scenarios/*.txt through the scenario runner and compares what it prints with the
// .out file beside it: standard output, then standard error, then "exit: N" when N is not 0.
// JT_BLESS=1 writes the .out files from the current output instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/scenario.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> scenarios() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(fs::path(JT_SOURCE_DIR) / "tests" / "scenarios"))
        if (e.path().extension() == ".txt") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Scenario : public ::testing::TestWithParam<fs::path> {};

TEST_P(Scenario, PrintsWhatItsOutFileSays) {
    std::ifstream script(GetParam());
    std::ostringstream out, err;
    jt::app::ScenarioOptions opt;
    opt.assets = JT_ASSETS_DIR;
    int status = jt::app::runScenario(script, out, err, opt);
    std::string got = out.str() + err.str() + (status ? "exit: " + std::to_string(status) + "\n" : "");
    fs::path expected = fs::path(GetParam()).replace_extension(".out");
    if (std::getenv("JT_BLESS")) {
        std::ofstream(expected) << got;
        GTEST_SKIP() << "wrote " << expected;
    }
    ASSERT_TRUE(fs::exists(expected)) << "no " << expected << "; run with JT_BLESS=1 to write it";
    EXPECT_EQ(got, slurp(expected));
}

INSTANTIATE_TEST_SUITE_P(All, Scenario, ::testing::ValuesIn(scenarios()), [](const auto& info) {
    std::string n = info.param.stem().string();
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
