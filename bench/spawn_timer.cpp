// Runs a program again and again and reports what it prints as "first-frame-ms X" and its peak memory.
//   spawn_timer RUNS PROGRAM [ARGS...]
// Before each start the current monotonic time goes to the child in JT_T0_NS, so the child's figure
// covers everything from the spawn on: loading, linking, start-up and the first present. One unreported
// run comes first, to warm the file cache.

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

int main(int argc, char** argv) {
    if (argc < 3) return std::fprintf(stderr, "usage: spawn_timer RUNS PROGRAM [ARGS...]\n"), 2;
    int runs = std::atoi(argv[1]);
    std::vector<double> ms, rssMb;
    for (int run = 0; run <= runs; ++run) {
        int out[2];
        if (pipe(out) != 0) return 1;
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
        if (posix_spawn(&pid, argv[2], &actions, nullptr, argv + 2, envp.data()) != 0) {
            std::perror("spawn_timer");
            return 1;
        }
        close(out[1]);
        std::string text;
        char buf[512];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
        close(out[0]);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        posix_spawn_file_actions_destroy(&actions);
        size_t at = text.find("first-frame-ms ");
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
            std::fprintf(stderr, "spawn_timer: %s failed: %s\n", argv[2], text.c_str());
            return 1;
        }
        if (run == 0) continue;
        ms.push_back(std::atof(text.c_str() + at + 15));
        rssMb.push_back(double(usage.ru_maxrss) / 1024.0);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(rssMb.begin(), rssMb.end());
    std::printf("first-frame median_ms %.1f min_ms %.1f max_rss_mb %.1f runs %d\n", ms[ms.size() / 2], ms.front(),
                rssMb[rssMb.size() / 2], runs);
    return 0;
}
