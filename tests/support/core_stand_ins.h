// Stand-ins for the core's interrupt handlers and the state it keeps for the
// back-ends (platform/upcalls.h), which record what the hosted PC and the
// POSIX or Windows back-end deliver to them. The back-ends' own tests link
// them in place of the core.
#pragma once

#include <cstdint>
#include <vector>

namespace stand_ins {

// Every code that reached core_critical_error, in order.
extern std::vector<uint16_t> critical_errors;

// The exit statuses with which core_divide_error and core_overflow end the
// process.
constexpr int divide_error_exit_status = 11;
constexpr int overflow_exit_status = 6;

}  // namespace stand_ins
