#pragma once
// Work that runs in slices on the main thread between frames, where there are no worker threads (the
// browser: its threads need shared memory, which plain web space cannot enable). Each source of such
// work (a work queue without threads, a renderer's text) adds a step that runs one piece of its work;
// the runner calls runWorkSlices between frames. Everywhere else nothing is ever added.

#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace jt {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

/// Runs one piece of work; false when there was nothing to run.
using WorkSliceStep = std::function<bool()>;

namespace detail {
struct WorkSlices {
    std::vector<std::pair<int, WorkSliceStep>> sources;
    int next = 1;
    size_t turn = 0;  // the source that goes first next time, so that none starves the others
};
inline WorkSlices& workSlices() {
    static WorkSlices s;
    return s;
}
}  // namespace detail

/// Adds a source (main thread); returns its id for removeWorkSlices.
inline int addWorkSlices(WorkSliceStep step) {
    auto& s = detail::workSlices();
    s.sources.emplace_back(s.next, std::move(step));
    return s.next++;
}

inline void removeWorkSlices(int id) {
    std::erase_if(detail::workSlices().sources, [id](const auto& p) { return p.first == id; });
}

/// Runs pieces from the sources in turn until about budgetMs have passed (at least one piece when
/// any is waiting) or nothing is left; true when some piece ran.
inline bool runWorkSlices(double budgetMs) {
    auto& s = detail::workSlices();
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(budgetMs);
    bool ran = false;
    for (;;) {
        bool any = false;
        // A step may add or remove sources: walk by id, never by a reference into the list.
        std::vector<int> ids;
        for (const auto& p : s.sources) ids.push_back(p.first);
        for (size_t k = 0; k < ids.size(); ++k) {
            int id = ids[(s.turn + k) % ids.size()];
            WorkSliceStep step;
            for (const auto& p : s.sources)
                if (p.first == id) step = p.second;
            if (!step || !step()) continue;
            any = ran = true;
            if (std::chrono::steady_clock::now() >= end) {
                s.turn = (s.turn + k + 1) % ids.size();
                return true;
            }
        }
        if (!any) return ran;
    }
}

}  // namespace jt
