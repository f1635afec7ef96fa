#include <benchmark/benchmark.h>

#include "app/simulate.h"
#include "engine/core/log.h"

namespace boltsquad {
namespace {

// A whole three-level game of the merger policy on one core, as `boltsquad simulate` plays it in
// each worker: "speed" and "realtime_x" are game seconds per second of the core's time (the aim
// is 3000x real time or more).
void BM_SimulatedMergerGame(benchmark::State& state) {
    Log::SetEcho(false);
    double gameSeconds = 0;
    int finished = 0;
    std::uint64_t game = 0;
    for (auto _ : state) {
        GameRecord record = PlayGame("merger", GameSeed(1, static_cast<int>(game++ % 8)), 30);
        gameSeconds += record.GameSeconds;
        finished += record.Finished;
        benchmark::DoNotOptimize(record);
    }
    state.counters["speed"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["realtime_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_minutes"] = benchmark::Counter(gameSeconds / 60, benchmark::Counter::kAvgIterations);
    state.counters["finished"] = benchmark::Counter(finished, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SimulatedMergerGame)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
}  // namespace boltsquad
