/*
 * Checks shuffling and random selection on small integer lists. Tests seed the engine's random
 * source first, so a failing seed can be replayed exactly. Shuffle is judged by its properties
 * (same elements, same list object, nothing left in place), and selection by exact results at the
 * edges and by the set of values where it has to draw. Parameterised suites feed case tables to
 * one test body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/array_extensions.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace boltsquad {
namespace {

// Element i holds i + 1, so Iota(3) is {1, 2, 3} and Iota(0) is empty. The shuffle test relies on
// this to tell whether an element still stands at its starting index.
std::vector<int> Iota(int n) {
    std::vector<int> list(static_cast<std::size_t>(n));
    std::iota(list.begin(), list.end(), 1);
    return list;
}

class ShuffleLengthTest : public ::testing::TestWithParam<int> {};

// A cyclic permutation: with two or more elements, none keeps its place; shorter lists stay.
TEST_P(ShuffleLengthTest, EveryElementMovesFromTwoElementsOn) {
    Engine engine;
    const int n = GetParam();
    // An ordinary shuffle often leaves no element in place by luck, so one seed would prove
    // little; fifty seeds per length make a fixed element show up.
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        Random::Seed(engine, seed);
        std::vector<int> list = Iota(n);
        std::vector<int>& answer = ArrayExtensions::Shuffle(engine, list);
        // The answer must be the caller's own list, shuffled in place, not a copy.
        EXPECT_EQ(&answer, &list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        // Comparing sorted contents catches lost or repeated elements. It is an assertion because
        // the loop below indexes n elements.
        ASSERT_EQ(sorted, Iota(n));
        for (int i = 0; i < n; ++i) {
            if (n >= 2) EXPECT_NE(list[static_cast<std::size_t>(i)], i + 1) << "n " << n << " seed " << seed;
            else EXPECT_EQ(list[static_cast<std::size_t>(i)], i + 1);
        }
    }
}

// Range leaves out its end, so the lengths are 0 to 10, with 0 and 1 covering the lists that
// cannot move.
INSTANTIATE_TEST_SUITE_P(Lengths, ShuffleLengthTest, ::testing::Range(0, 11));

TEST(Shuffle, ThreeElementsGiveEitherCycleAboutHalfTheTime) {
    Engine engine;
    Random::Seed(engine, 7);
    int first = 0;
    const int runs = 2000;
    for (int run = 0; run < runs; ++run) {
        std::vector<int> list{1, 2, 3};
        ArrayExtensions::Shuffle(engine, list);
        // Three elements have only two arrangements in which none keeps its place, and these are
        // they.
        ASSERT_TRUE(list == (std::vector<int>{2, 3, 1}) || list == (std::vector<int>{3, 1, 2}));
        first += list == std::vector<int>{2, 3, 1} ? 1 : 0;
    }
    // The tolerance admits 900 to 1100 hits in 2000 runs. The fixed seed makes the count the same
    // each time.
    EXPECT_NEAR(first / static_cast<double>(runs), 0.5, 0.05);
}

TEST(Shuffle, TheSameSeedGivesTheSameOrder) {
    Engine engine;
    // The lambda's return type is deduced as a plain vector, so the reference Shuffle gives back
    // is copied out before the local list dies.
    auto shuffled = [&](std::uint64_t seed) {
        Random::Seed(engine, seed);
        std::vector<int> list = Iota(10);
        return ArrayExtensions::Shuffle(engine, list);
    };
    EXPECT_EQ(shuffled(42), shuffled(42));
}

struct SelectCase {
    const char* Name;
    std::vector<int> List;
    int Limit;
    // No value and an empty list are different answers: an empty source gives the first, a limit
    // of zero or less the second.
    std::optional<std::vector<int>> Expected;  // in order
};

class SelectExactTest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectExactTest, SelectRandomItemsAtTheEdges) {
    Engine engine;
    const SelectCase& c = GetParam();
    LogCapture quiet;
    Random::Seed(engine, 3);
    EXPECT_EQ(ArrayExtensions::SelectRandomItems(engine, c.List, c.Limit), c.Expected);
}

// At or past the count the list comes back in its own order with duplicates kept: {2, 2} with
// limit 2 stays {2, 2}, although drawing would give a single 2.
INSTANTIATE_TEST_SUITE_P(
    Edges, SelectExactTest,
    ::testing::Values(SelectCase{"AtTheCountTheListItself", {4, 1, 3}, 3, std::vector<int>{4, 1, 3}},
                      SelectCase{"PastTheCountTheListItself", {4, 1, 3}, 9, std::vector<int>{4, 1, 3}},
                      SelectCase{"DuplicatesAtTheCountStay", {2, 2}, 2, std::vector<int>{2, 2}},
                      SelectCase{"ZeroANewEmptyList", {4, 1, 3}, 0, std::vector<int>{}},
                      SelectCase{"NegativeLikeZero", {4, 1, 3}, -2, std::vector<int>{}},
                      SelectCase{"AnEmptyListNothing", {}, 2, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

struct DrawCase {
    const char* Name;
    std::vector<int> List;
    int Limit;
    std::set<int> Distinct;  // what the draw ends with, in some order
};

class SelectDrawTest : public ::testing::TestWithParam<DrawCase> {};

// The draw ends with `limit` unequal elements, or with every distinct one when the list holds
// fewer than that, rather than drawing for ever.
TEST_P(SelectDrawTest, DrawsUnequalElementsAndStopsWhenNoneAreNew) {
    Engine engine;
    const DrawCase& c = GetParam();
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Random::Seed(engine, seed);
        const auto chosen = ArrayExtensions::SelectRandomItems(engine, c.List, c.Limit);
        ASSERT_TRUE(chosen.has_value());
        // The size check is needed beside the set check: a result of {1, 2, 2} would pass as the
        // set {1, 2}.
        EXPECT_EQ(chosen->size(), c.Distinct.size());
        EXPECT_EQ(std::set<int>(chosen->begin(), chosen->end()), c.Distinct);
    }
}

// Each limit is below the list's length but above its number of distinct values, so the draw has
// to notice that nothing new is left. In the last case 1 and 3 are each one element in seven and
// must still turn up under all twenty seeds.
INSTANTIATE_TEST_SUITE_P(
    Draws, SelectDrawTest,
    ::testing::Values(DrawCase{"FewerDistinctThanTheCount", {1, 1, 1, 2}, 3, {1, 2}},
                      DrawCase{"OneDistinctValue", {5, 5, 5, 5}, 2, {5}},
                      DrawCase{"ARareValueIsStillFound", {1, 2, 2, 2, 2, 2, 3}, 5, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SelectRandomItems, DistinctDrawsComeFromTheListAndRepeatWithTheSeed) {
    Engine engine;
    const std::vector<int> list = Iota(8);
    Random::Seed(engine, 11);
    const auto first = ArrayExtensions::SelectRandomItems(engine, list, 4);
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first->size(), 4u);
    EXPECT_EQ(std::set<int>(first->begin(), first->end()).size(), 4u);
    for (int v : *first) EXPECT_TRUE(v >= 1 && v <= 8);
    Random::Seed(engine, 11);
    EXPECT_EQ(ArrayExtensions::SelectRandomItems(engine, list, 4), first);
}

}  // namespace
}  // namespace boltsquad
