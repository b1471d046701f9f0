# Android stand-in: the benchmarks are configured but never built on Android.
if(NOT TARGET benchmark::benchmark)
  add_library(benchmark::benchmark INTERFACE IMPORTED GLOBAL)
endif()
set(benchmark_FOUND TRUE)
