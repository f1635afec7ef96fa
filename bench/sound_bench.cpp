// What making the game's sounds costs: each clip's recipe at the mixer's rate, the work the
// window does the first time a clip plays.
#include <benchmark/benchmark.h>

#include <string>

#include "content/sound_content.h"
#include "engine/core/audio.h"

namespace boltsquad {
namespace {

void BM_MakeSound(benchmark::State& state, const std::string& name) {
    RegisterSounds();
    const AudioClip* clip = Audio::FindClip(name);
    if (!clip) {
        state.SkipWithError("no such clip");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(clip->Recipe(44100));
}

BENCHMARK_CAPTURE(BM_MakeSound, shot_machinegun, std::string("shot_machinegun"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeSound, win, std::string("win"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeSound, music_building, std::string("music_building"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeSound, music_battle, std::string("music_battle"))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace boltsquad
