// The BIOS tick count of a hosted PC: the whole number of clock ticks since
// local midnight, at 1,193,180 / 65,536 ticks per second, as the PC's timer
// counts them. The back-end reads the wall-clock time of day from its system
// (platform/posix/clock.cpp), so that on a day with a clock change the count
// goes on as the PC's clock would after the change.
#pragma once

#include <stdint.h>

namespace host_clock {

// A local time of day as the wall clock shows it.
struct TimeOfDay {
    uint32_t hours;
    uint32_t minutes;
    uint32_t seconds;  // 60 during a leap second
    uint32_t nanoseconds;
};

// The PC's timer input frequency and the divisor of its tick: 1,193,180 Hz
// counted down from 65,536.
constexpr uint64_t timer_frequency = 1193180;
constexpr uint64_t timer_divisor = 65536;
constexpr uint64_t nanoseconds_per_second = 1000000000;
// The count the BIOS reaches at midnight, when it starts again from 0.
constexpr uint32_t ticks_per_day = 1573040;

// floor(nanoseconds since midnight * 1,193,180 / (65,536 * 10^9)), in exact
// integer arithmetic, and never above ticks_per_day (which a leap second
// would pass).
constexpr uint32_t ticks_since_midnight(TimeOfDay time)
{
    constexpr uint64_t seconds_per_minute = 60;
    constexpr uint64_t minutes_per_hour = 60;
    uint64_t seconds = (time.hours * minutes_per_hour + time.minutes) * seconds_per_minute + time.seconds;
    unsigned __int128 nanoseconds = static_cast<unsigned __int128>(seconds) * nanoseconds_per_second + time.nanoseconds;
    unsigned __int128 ticks = nanoseconds * timer_frequency / (timer_divisor * nanoseconds_per_second);
    return ticks > ticks_per_day ? ticks_per_day : static_cast<uint32_t>(ticks);
}

}  // namespace host_clock
