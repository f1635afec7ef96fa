/*
 * Turns one replaceable tick source into readings in milliseconds, seconds and minutes. Every
 * reading goes through WallClock::Ticks, so a source installed with Set affects Timer and
 * BaseExtensions alike. The two differ only in their starting instant, and Span does the division
 * for both.
 */
#include "core/timer.h"

#include <chrono>
#include <utility>

namespace boltsquad {

namespace {
WallClock::Source& ClockSource() {
    static WallClock::Source source;
    return source;
}

// ticks / unit with the remainder as the fraction: the whole tick count does not fit a double's
// 53 bits exactly, the quotient and remainder do.
double Span(std::int64_t ticks, std::int64_t unit) {
    // 15,000,000 ticks over 10,000,000 give 1 + 0.5 = 1.5. Quotient and remainder share their
    // sign, so instants before the starting point work too: -15,000,000 gives -1.5.
    return static_cast<double>(ticks / unit) + static_cast<double>(ticks % unit) / static_cast<double>(unit);
}
}  // namespace

// The cast truncates a finer system clock to whole ticks: 1,234 ns become 12.
std::int64_t WallClock::SystemTicks() {
    using namespace std::chrono;
    // system_clock counts from 1970-01-01 00:00 UTC.
    return duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
               system_clock::now().time_since_epoch())
        .count();
}

std::int64_t WallClock::Ticks() {
    const auto& source = ClockSource();
    return source ? source() : SystemTicks();
}

void WallClock::Set(Source source) { ClockSource() = std::move(source); }

double Timer::GetCurrentTimeMilliSec() { return Span(WallClock::Ticks(), WallClock::TicksPerMillisecond); }
double Timer::GetCurrentTimeSec() { return Span(WallClock::Ticks(), WallClock::TicksPerSecond); }
double Timer::GetCurrentTimeMinute() { return Span(WallClock::Ticks(), WallClock::TicksPerMinute); }

void Timer::SetTimerTime(double seconds) {
    TimerEnabled = true;
    _timerTime = seconds;
}

// Adds to the current setting, which starts at 1800, so a first call with 60 gives 1860.
void Timer::AddTimerTime(double seconds) {
    TimerEnabled = true;
    _timerTime += seconds;
}

double BaseExtensions::GetCurrentTimeMilliSec(double) {
    return Span(WallClock::Ticks() - WallClock::TicksAt2000, WallClock::TicksPerMillisecond);
}
double BaseExtensions::GetCurrentTimeSec(double) {
    return Span(WallClock::Ticks() - WallClock::TicksAt2000, WallClock::TicksPerSecond);
}
double BaseExtensions::GetCurrentTimeMinut(double) {
    return Span(WallClock::Ticks() - WallClock::TicksAt2000, WallClock::TicksPerMinute);
}

}  // namespace boltsquad
