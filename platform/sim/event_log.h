// The strings of Machine::events.
#pragma once

#include "platform/sim/sim_pc.h"

#include <string>

namespace sim {

// value in upper-case hexadecimal, padded with zeros to digits.
std::string hex(unsigned long value, int digits);

// Logs the event; a DOS call among them meets a pending Ctrl-C first
// (Machine::break_in_dos_calls).
void log_event(const std::string& event);

// Counts down Machine::break_in_dos_calls, and ends the process as DOS's
// break handling does when it reaches the call.
void meet_pending_break();

}  // namespace sim
