// Reading and checking the whole artwork library, as start-up does before any window opens.

#include <benchmark/benchmark.h>

#include "app/lesson.h"
#include "library/library.h"

namespace {

void LoadTheLessonLibrary(benchmark::State& state) {
    jt::lib::Registry registry;
    jt::app::registerLesson(registry);
    for (auto _ : state) {
        jt::lib::Fault fault;
        auto lib = jt::lib::Library::load(JT_ASSETS_DIR, registry, fault);
        if (!lib) {
            state.SkipWithError(fault.message().c_str());
            break;
        }
        benchmark::DoNotOptimize(lib.get());
    }
}
BENCHMARK(LoadTheLessonLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
