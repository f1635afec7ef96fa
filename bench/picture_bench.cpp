#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/picture.h"
#include "engine/core/resources.h"

namespace boltsquad {
namespace {

// Decoding the largest portrait the game loads (the leader, 256 x 256): what one step of the
// resource loader costs the frame it falls on.
void BM_DecodePortrait(benchmark::State& state) {
    std::ifstream in(Resources::AssetFolder() / "Sprites" / "ArtsForAsyncLoad" / "PlayerBotGeneral.png",
                     std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string problem;
    if (!DecodePicture(bytes, problem)) state.SkipWithError(("no portrait: " + problem).c_str());
    for (auto _ : state) benchmark::DoNotOptimize(DecodePicture(bytes, problem));
}
BENCHMARK(BM_DecodePortrait)->Unit(benchmark::kMicrosecond);

// A picture read before: the file's size and time are looked at, the shared copy answered.
void BM_LoadCachedPicture(benchmark::State& state) {
    if (!Resources::LoadPicture("Sprites/ArtsForAsyncLoad/PlayerBotGeneral"))
        state.SkipWithError("no portrait in the asset folder");
    for (auto _ : state)
        benchmark::DoNotOptimize(Resources::LoadPicture("Sprites/ArtsForAsyncLoad/PlayerBotGeneral"));
}
BENCHMARK(BM_LoadCachedPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace boltsquad
