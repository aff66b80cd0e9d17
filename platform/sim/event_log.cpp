/*
 * Formats fixed-width hexadecimal numbers and appends entries, in call order, to the current
 * machine's events.
 */
#include "platform/sim/event_log.h"

#include <cstdio>

namespace sim {

std::string hex(unsigned long value, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*lX", digits, value);
    return text;
}

void log_event(const std::string& event)
{
    machine().events.push_back(event);
}

}  // namespace sim
