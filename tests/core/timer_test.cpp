/*
 * Checks the time readings, the countdown settings and the conversion of text to an enumerator.
 * The fixture replaces the engine's wall clock with a variable, so time moves only when a test
 * changes it and differences can be compared closely. Timer counts from 1970 and BaseExtensions
 * from 2000, both from that same clock.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/timer.h"
#include "engine/core/engine.h"

namespace boltsquad {
namespace {

enum class Rank { master = 0, slave = 1 };

}  // namespace
}  // namespace boltsquad
// Written at global scope with qualified names, hence the namespaces closed above and reopened
// below. These strings are the texts ToEnum matches.
BOLTSQUAD_ENUM_NAMES(boltsquad::Rank, {boltsquad::Rank::master, "master"}, {boltsquad::Rank::slave, "slave"});

namespace boltsquad {
namespace {

// A game whose wall clock reads a settable instant.
class TimerTest : public ::testing::Test {
protected:
    // 2024-03-01 12:00:00 UTC plus 0.25 ms, in 100-ns ticks since 1970.
    std::int64_t now = 1'709'294'400LL * WallClock::TicksPerSecond + 2'500;
    Engine engine;
    void SetUp() override {
        // The lambda reads the member on each call, so changing it later moves the clock without
        // setting it again.
        WallClock::Set(engine, [this] { return now; });
    }
};

TEST_F(TimerTest, ReadingsOneSecondApart) {
    double ms = Timer::GetCurrentTimeMilliSec(engine), s = Timer::GetCurrentTimeSec(engine),
           m = Timer::GetCurrentTimeMinute(engine);
    now += WallClock::TicksPerSecond;
    EXPECT_DOUBLE_EQ(Timer::GetCurrentTimeMilliSec(engine) - ms, 1000.0);
    // A double near 1.7e9 resolves about 2.4e-7, so the difference of two readings in seconds is
    // compared within 1e-6.
    EXPECT_NEAR(Timer::GetCurrentTimeSec(engine) - s, 1.0, 1e-6);
    EXPECT_NEAR(Timer::GetCurrentTimeMinute(engine) - m, 1.0 / 60.0, 1e-8);
}

TEST_F(TimerTest, SubMillisecondDifferencesShowInTheFraction) {
    // 2,500 ticks of 100 ns are 0.25 ms, which must survive as the fraction.
    EXPECT_DOUBLE_EQ(Timer::GetCurrentTimeMilliSec(engine), 1'709'294'400'000.25);
    double before = Timer::GetCurrentTimeMilliSec(engine);
    now += 10;  // 1 us later; a double near 1.7e12 ms resolves about 0.25 us
    EXPECT_GT(Timer::GetCurrentTimeMilliSec(engine), before);
}

TEST_F(TimerTest, TheTwoEpochsDifferByThirtyYears) {
    // 30 × 365 days plus 7 leap days are 10,957 days, times 86,400 seconds.
    constexpr double Span1970To2000 = 946'684'800.0;
    EXPECT_NEAR(Timer::GetCurrentTimeSec(engine) - BaseExtensions::GetCurrentTimeSec(engine, 0),
                Span1970To2000, 1e-6);
    EXPECT_NEAR(Timer::GetCurrentTimeMilliSec(engine) - BaseExtensions::GetCurrentTimeMilliSec(engine, 0),
                Span1970To2000 * 1000, 1e-3);
    EXPECT_NEAR(Timer::GetCurrentTimeMinute(engine) - BaseExtensions::GetCurrentTimeMinut(engine, 0),
                Span1970To2000 / 60, 1e-6);
}

TEST(TimerSystemClock, ReadsAPlausibleInstant) {
    Engine engine;
    // After 2020-01-01 and before 2100-01-01.
    EXPECT_GT(Timer::GetCurrentTimeSec(engine), 1'577'836'800.0);
    EXPECT_LT(Timer::GetCurrentTimeSec(engine), 4'102'444'800.0);
}

TEST(TimerSetting, SetAndAddTurnTheCountdownOn) {
    Timer t;
    EXPECT_FALSE(t.TimerEnabled);
    EXPECT_EQ(t.TimerTime(), 1800);
    // Adding builds on the initial 1800, giving 1860, whereas setting replaces it: 5, not 1865.
    t.AddTimerTime(60);
    EXPECT_TRUE(t.TimerEnabled);
    EXPECT_EQ(t.TimerTime(), 1860);
    // Switched off again so that the next check shows SetTimerTime enabling the countdown by
    // itself.
    t.TimerEnabled = false;
    t.SetTimerTime(5);
    EXPECT_TRUE(t.TimerEnabled);
    EXPECT_EQ(t.TimerTime(), 5);
}

TEST(ToEnum, ExactNamesOnly) {
    struct Case {
        const char* Text;
        Rank Expected;
    };
    const Case cases[] = {{"master", Rank::master}, {"slave", Rank::slave}, {"Master", Rank::slave},
                          {"0", Rank::slave},       {"", Rank::slave},      {" master", Rank::slave}};
    // The second argument is the fallback, so only the "master" row tells a match from a miss. "0"
    // falls back too, although it is master's numeric value.
    for (const auto& c : cases) EXPECT_EQ(BaseExtensions::ToEnum(c.Text, Rank::slave), c.Expected) << c.Text;
}

}  // namespace
}  // namespace boltsquad
