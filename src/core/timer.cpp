/*
 * Reads the wall clock as ticks of 100 nanoseconds and converts them to fractional milliseconds,
 * seconds or minutes. The ticks come from the engine's own source when one is set, otherwise from
 * the system clock. Timer's getters convert the raw count, while those of BaseExtensions first
 * subtract TicksAt2000.
 */
#include "core/timer.h"

#include <chrono>
#include <utility>

namespace boltsquad {

namespace {
// ticks / unit with the remainder as the fraction: the whole tick count does not fit a double's
// 53 bits exactly, the quotient and remainder do.
double Span(std::int64_t ticks, std::int64_t unit) {
    // With 25,000,000 ticks and a unit of 10,000,000 this is 2 + 0.5 = 2.5. Quotient and remainder
    // share their sign, so -15,000,000 gives -1 - 0.5 = -1.5.
    return static_cast<double>(ticks / unit) + static_cast<double>(ticks % unit) / static_cast<double>(unit);
}
}  // namespace

std::int64_t WallClock::SystemTicks() {
    using namespace std::chrono;
    // system_clock counts from 1970-01-01 00:00 UTC.
    return duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
               system_clock::now().time_since_epoch())
        .count();
}

std::int64_t WallClock::Ticks(Engine& engine) {
    const auto& source = engine.System<WallClock>()._source;
    return source ? source() : SystemTicks();
}

// Setting an empty source brings the system clock back.
void WallClock::Set(Engine& engine, Source source) { engine.System<WallClock>()._source = std::move(source); }

double Timer::GetCurrentTimeMilliSec(Engine& engine) {
    return Span(WallClock::Ticks(engine), WallClock::TicksPerMillisecond);
}
double Timer::GetCurrentTimeSec(Engine& engine) {
    return Span(WallClock::Ticks(engine), WallClock::TicksPerSecond);
}
double Timer::GetCurrentTimeMinute(Engine& engine) {
    return Span(WallClock::Ticks(engine), WallClock::TicksPerMinute);
}

void Timer::SetTimerTime(double seconds) {
    TimerEnabled = true;
    _timerTime = seconds;
}

// Extends the present value where SetTimerTime replaces it: setting 10 and then adding 5 gives 15.
void Timer::AddTimerTime(double seconds) {
    TimerEnabled = true;
    _timerTime += seconds;
}

// The subtraction is done on integers, before any rounding to double.
double BaseExtensions::GetCurrentTimeMilliSec(Engine& engine, double) {
    return Span(WallClock::Ticks(engine) - WallClock::TicksAt2000, WallClock::TicksPerMillisecond);
}
double BaseExtensions::GetCurrentTimeSec(Engine& engine, double) {
    return Span(WallClock::Ticks(engine) - WallClock::TicksAt2000, WallClock::TicksPerSecond);
}
double BaseExtensions::GetCurrentTimeMinut(Engine& engine, double) {
    return Span(WallClock::Ticks(engine) - WallClock::TicksAt2000, WallClock::TicksPerMinute);
}

}  // namespace boltsquad
