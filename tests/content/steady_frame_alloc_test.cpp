// A steady frame of the game allocates nothing from the heap: the building view of a full grid
// left alone, with the developers' squad check after every frame. This test executable's
// operator new counts the calls made on each thread while a count is open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "battle_harness.h"
#include "engine/ui/ui_text.h"

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace boltsquad {
namespace {

using testing::BattleHarness;
using testing::FighterSpec;

// The heap allocations made on this thread by `frames` frames of 1/60 s.
long AllocationsOver(Engine& engine, int frames) {
    counting = true;
    allocations = 0;
    for (int i = 0; i < frames; ++i) engine.Step(BattleHarness::Frame);
    counting = false;
    return allocations;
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
