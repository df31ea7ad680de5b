// Shared main of every benchmark program.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
