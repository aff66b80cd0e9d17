// The strings of Machine::events.
#pragma once

#include "platform/sim/sim_pc.h"

#include <string>

namespace sim {

// value in upper-case hexadecimal, padded with zeros to digits.
std::string hex(unsigned long value, int digits);

void log_event(const std::string& event);

}  // namespace sim
