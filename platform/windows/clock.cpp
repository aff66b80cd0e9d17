// The BIOS time of day on Windows: the local wall-clock time, counted in
// ticks by the hosted PC's formula.
#include "platform/hosted/clock.h"

#include "platform/machine.h"

#include <windows.h>

namespace host_clock {
namespace {

constexpr uint32_t nanoseconds_per_millisecond = 1000000;

TimeOfDay time_of_day_now()
{
    SYSTEMTIME now {};
    GetLocalTime(&now);
    return TimeOfDay {
        now.wHour,
        now.wMinute,
        now.wSecond,
        static_cast<uint32_t>(now.wMilliseconds) * nanoseconds_per_millisecond,
    };
}

}  // namespace
}  // namespace host_clock

namespace platform {

uint32_t bios_read_ticks()
{
    return host_clock::ticks_since_midnight(host_clock::time_of_day_now());
}

}  // namespace platform
