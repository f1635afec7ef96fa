#pragma once
// Wall-clock readings and a countdown setting.
//
// Timer reads the span from 1970-01-01 00:00 UTC, BaseExtensions the span from 2000-01-01 00:00
// UTC; both count it in units of 100 ns and divide, so the fractional part carries sub-millisecond
// differences (two fighters bought in different frames get different identities). Each game's
// clock is a settable function of its engine, so that tests choose the instant instead of
// waiting for it, and a game's chosen clock never reaches another's.
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/enum_names.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace boltsquad {

// A game's wall clock as 100-ns ticks since 1970-01-01 00:00 UTC (a system of its engine).
class WallClock : public EngineSystem {
public:
    using Source = std::function<std::int64_t()>;
    static std::int64_t Ticks(Engine& engine);
    // Replaces the engine's clock; an empty function goes back to the system clock.
    static void Set(Engine& engine, Source source);
    static std::int64_t SystemTicks();

    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    // 2000-01-01 00:00 UTC in ticks since 1970-01-01.
    static constexpr std::int64_t TicksAt2000 = 946'684'800LL * TicksPerSecond;

private:
    Source _source;
};

class Timer : public ComponentOf<Timer> {
public:
    static double GetCurrentTimeMilliSec(Engine& engine);
    static double GetCurrentTimeSec(Engine& engine);
    static double GetCurrentTimeMinute(Engine& engine);

    void SetTimerTime(double seconds);
    void AddTimerTime(double seconds);
    double TimerTime() const { return _timerTime; }

    // Whether the countdown is on. Nothing counts the time down; the setting is for its users.
    bool TimerEnabled = false;

private:
    double _timerTime = 1800;
};

class BaseExtensions {
public:
    // The argument is not used; the readings are of the wall clock.
    static double GetCurrentTimeMilliSec(Engine& engine, double unused = 0);
    static double GetCurrentTimeSec(Engine& engine, double unused = 0);
    static double GetCurrentTimeMinut(Engine& engine, double unused = 0);

    // The value whose name is exactly `text` (case matters, numbers in text form do not count),
    // else `defaultValue`.
    template <NamedEnum E>
    static E ToEnum(std::string_view text, E defaultValue) {
        return ParseEnum<E>(text).value_or(defaultValue);
    }
};

}  // namespace boltsquad
