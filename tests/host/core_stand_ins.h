// Stand-ins for the core's interrupt handlers (platform/upcalls.h), which
// record what the hosted PC and the POSIX back-end deliver to them.
#pragma once

#include <cstdint>
#include <vector>

namespace stand_ins {

// Every code that reached core_critical_error, in order.
extern std::vector<uint16_t> critical_errors;

// The exit status with which core_divide_error ends the process.
constexpr int divide_error_exit_status = 11;

}  // namespace stand_ins
