#include "engine/core/random_draw.h"

#include <gtest/gtest.h>

namespace boltsquad {
namespace {

struct IntRange {
    int Min, Max;
};

// The draws stay in their range and reach both ends of a small one.
TEST(RandomDraw, IntegersStayInTheirRangeAndReachItsEnds) {
    for (IntRange r : {IntRange{0, 0}, IntRange{0, 1}, IntRange{-3, 2}, IntRange{5, 9},
                       IntRange{INT32_MIN, INT32_MAX}, IntRange{-2000000000, 2000000000}}) {
        std::mt19937_64 generator(7);
        bool sawMin = false, sawMax = false;
        for (int i = 0; i < 2000; ++i) {
            const int v = UniformInt(generator, r.Min, r.Max);
            ASSERT_GE(v, r.Min);
            ASSERT_LE(v, r.Max);
            sawMin |= v == r.Min;
            sawMax |= v == r.Max;
        }
        if (static_cast<long long>(r.Max) - r.Min < 10) {
            EXPECT_TRUE(sawMin && sawMax) << r.Min << ".." << r.Max;
        }
    }
    std::mt19937_64 generator(7);
    EXPECT_EQ(UniformInt(generator, 4, 2), 4) << "an empty range answers its minimum";
}

TEST(RandomDraw, FloatsStayInTheirRange) {
    std::mt19937_64 generator(11);
    for (int i = 0; i < 5000; ++i) {
        const float v = UniformFloat(generator, -2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
    }
    EXPECT_EQ(UniformFloat(generator, 3, 3), 3);
    EXPECT_EQ(UniformInt(generator, 5, 5), 5);
}

#if defined(__GLIBCXX__)
// Built with the desktop's standard library, the draws are the very numbers its distributions give, so that a
// seed plays the game it played before, and the same game in the browser's build.
TEST(RandomDraw, TheDrawsAreTheDesktopLibrarysOwn) {
    for (std::uint64_t seed : {0ull, 1ull, 36ull, 0x9E3779B97F4A7C15ull}) {
        std::mt19937_64 ours(seed), theirs(seed);
        for (int i = 0; i < 20000; ++i) {
            const int lo = static_cast<int>(i % 7) - 3;
            const int hi = lo + (i % 5 == 0 ? 2000000000 : i % 13);
            ASSERT_EQ(UniformInt(ours, lo, hi), std::uniform_int_distribution<int>(lo, hi)(theirs)) << i;
            const float a = static_cast<float>(i % 9) - 4.0f, b = a + 0.5f + static_cast<float>(i % 3);
            ASSERT_EQ(UniformFloat(ours, a, b), std::uniform_real_distribution<float>(a, b)(theirs)) << i;
        }
    }
}
#endif

}  // namespace
}  // namespace boltsquad
