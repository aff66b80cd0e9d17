// Stand-ins for the core's interrupt handlers (platform/upcalls.h), which
// record what the Windows back-end delivers to them.
#pragma once

#include <cstdint>
#include <vector>

namespace stand_ins {

// Every code that reached core_critical_error, in order.
extern std::vector<uint16_t> critical_errors;

}  // namespace stand_ins
