// Starts programs again and again, taking turns, and reports what each prints as "first-frame-ms X"
// and its peak memory:
//   spawn_timer RUNS PROGRAM [ARGS...] [-- PROGRAM [ARGS...]]...
// Before each start the current monotonic time goes to the child in JT_T0_NS, so the child's figure
// covers everything from the spawn on: loading, linking, start-up and the first present. Taking turns
// spreads the machine's drift over all programs alike. One unreported round comes first, to warm the
// file cache.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Program {
    std::vector<char*> argv;
    std::vector<double> ms, rssMb;
};

// One start; false when it failed or printed no figure.
bool runOnce(Program& p, bool keep) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "JT_T0_NS=", 9) != 0) env.emplace_back(*e);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    env.push_back("JT_T0_NS=" + std::to_string(uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec)));
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, p.argv[0], &actions, nullptr, p.argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "spawn_timer: cannot start %s: %s\n", p.argv[0], std::strerror(spawned));
        return false;
    }
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    size_t at = text.find("first-frame-ms ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
        std::fprintf(stderr, "spawn_timer: %s failed: %s\n", p.argv[0], text.c_str());
        return false;
    }
    if (keep) {
        p.ms.push_back(std::atof(text.c_str() + at + 15));
        p.rssMb.push_back(double(usage.ru_maxrss) / 1024.0);
    }
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return std::fprintf(stderr, "usage: spawn_timer RUNS PROGRAM [ARGS...] [-- PROGRAM [ARGS...]]...\n"), 2;
    int runs = std::max(1, std::atoi(argv[1]));
    std::vector<Program> programs(1);
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            programs.emplace_back();
            continue;
        }
        programs.back().argv.push_back(argv[i]);
    }
    for (auto& p : programs) {
        if (p.argv.empty()) return std::fprintf(stderr, "spawn_timer: an empty program\n"), 2;
        p.argv.push_back(nullptr);
    }
    for (int run = 0; run <= runs; ++run)
        for (auto& p : programs)
            if (!runOnce(p, run > 0)) return 1;
    for (auto& p : programs)
        std::printf("%s first-frame median_ms %.1f min_ms %.1f max_rss_mb %.1f runs %d\n", p.argv[0], median(p.ms),
                    *std::min_element(p.ms.begin(), p.ms.end()), median(p.rssMb), runs);
    return 0;
}
