// The BIOS time of day on a POSIX system: the local wall-clock time.
#include "platform/hosted/clock.h"

#include "platform/machine.h"

#include <time.h>

namespace host_clock {
namespace {

TimeOfDay time_of_day_now()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local {};
    localtime_r(&now.tv_sec, &local);
    return TimeOfDay {
        static_cast<uint32_t>(local.tm_hour),
        static_cast<uint32_t>(local.tm_min),
        static_cast<uint32_t>(local.tm_sec),
        static_cast<uint32_t>(now.tv_nsec),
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
