// Parsing scripts: one of a million lines whose clicks all name different widgets. Target: the
// cost per line does not grow with the names (it grew with their square: over 120 s for a million).
#include <benchmark/benchmark.h>

#include <string>

#include "app/script_runner.h"

namespace boltsquad {
namespace {

void BM_ParseDistinctClickNames(benchmark::State& state) {
    std::string text;
    for (std::int64_t n = 0; n < state.range(0); ++n) text += "click Button" + std::to_string(n) + "\n";
    for (auto _ : state) {
        ScriptRunner runner;
        benchmark::DoNotOptimize(runner.Parse(text));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseDistinctClickNames)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace boltsquad
