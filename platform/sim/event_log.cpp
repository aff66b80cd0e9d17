#include "platform/sim/event_log.h"

#include <cstdio>

namespace sim {

std::string hex(unsigned long value, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*lX", digits, value);
    return text;
}

namespace {

// The events that are DOS calls, which meet a pending Ctrl-C.
bool dos_call(const std::string& event)
{
    for (const char* call : { "resize", "execute", "attributes", "find first", "find next", "free space", "flush" }) {
        if (event.rfind(call, 0) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void log_event(const std::string& event)
{
    machine().events.push_back(event);
    if (dos_call(event)) {
        meet_pending_break();
    }
}

}  // namespace sim
