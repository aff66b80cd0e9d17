// The interrupt vector table of a hosted PC. Nothing but the process reads
// it: the system's vectors hold made-up addresses, and the process's own
// handlers are reached through the events that stand for their interrupts.
#pragma once

#include <cstdint>

namespace host {

// Every vector holds far_address(system_handler_segment, number * 4) at start.
constexpr uint16_t system_handler_segment = 0xF000;
// The process's own entries: far_address(own_handler_segment, handler * 16).
constexpr uint16_t own_handler_segment = 0xC000;

// An integer division fault (SIGFPE on a POSIX system), as vector 00h would
// see it: reaches the process's divide-error handler when that is installed
// and returns otherwise.
void deliver_divide_error();

// One critical error reported by a child, as DOS would raise INT 24h: reaches
// the process's critical-error handler when vector 24h holds it; the
// system's own handler would only have answered for itself.
void deliver_critical_error(uint8_t code);

}  // namespace host
