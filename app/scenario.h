#pragma once
// The scenario runner: drives the real library and screens on the headless backends and virtual time,
// one command per line, and prints what happens. Commands and output are documented in
// docs/scenario-runner.md.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace jt {
class Stage;
}

namespace jt::app {

struct ScenarioOptions {
    std::filesystem::path assets = "assets";
    uint64_t seed = 1;
    /// Renders the stage to a 1080 x 1920 PNG; returns false with a message when it cannot.
    std::function<bool(Stage&, const std::string& file, std::string& error)> screenshot;
};

/// Runs a script; returns 0 after the last command (or when the application ends), 2 on the first
/// command that cannot be carried out ("error: LINE: MESSAGE" on err), 1 when the library is broken.
int runScenario(std::istream& script, std::ostream& out, std::ostream& err, const ScenarioOptions& options);

}  // namespace jt::app
