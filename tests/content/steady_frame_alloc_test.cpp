// A steady frame of the game allocates nothing from the heap: the building view of a full grid
// left alone, with the developers' squad check after every frame. This test executable links the
// benches' counting operator new (bench/allocation_count.h), which counts per thread.
#include <gtest/gtest.h>

#include "allocation_count.h"
#include "battle_harness.h"
#include "engine/ui/ui_text.h"

namespace boltsquad {
namespace {

using testing::BattleHarness;
using testing::FighterSpec;

// The heap allocations made on this thread by `frames` frames of 1/60 s.
long AllocationsOver(Engine& engine, int frames) {
    bench::StartCountingAllocations();
    for (int i = 0; i < frames; ++i) engine.Step(BattleHarness::Frame);
    return bench::StopCountingAllocations();
}

std::vector<FighterSpec> FullGrid() {
    std::vector<FighterSpec> squad;
    const WeaponID weapons[] = {WeaponID::machinegun, WeaponID::laser, WeaponID::shotGun};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 5; ++i) {
            const bool leader = i == 1 && k == 0;
            squad.push_back({leader ? WeaponID::machinegun : weapons[(k * 5 + i) % 3],
                             {i, 0, k},
                             5,
                             leader ? BotRang::master : BotRang::slave});
        }
    return squad;
}

TEST(SteadyFrameTest, TheBuildingViewLeftAloneAllocatesNothing) {
    BattleHarness game(3, FullGrid(), 11);
    game.engine.StepSeconds(3.0f, BattleHarness::Frame);  // the first frames' lists reach their size
    EXPECT_EQ(AllocationsOver(game.engine, 120), 0);
}

}  // namespace
}  // namespace boltsquad
