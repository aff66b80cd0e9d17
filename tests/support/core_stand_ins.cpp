/*
 * Ends the process with a distinct status on a divide error or overflow, logs critical error
 * codes, and answers the other upcalls with zero, false or nothing.
 */
#include "tests/support/core_stand_ins.h"

#include "platform/upcalls.h"

#include <cstdlib>

namespace stand_ins {

std::vector<uint16_t> critical_errors;

}  // namespace stand_ins

platform::FarAddress saved_vectors[platform::handler_count];

void core_divide_error()
{
    // _Exit runs no destructors or atexit functions.
    std::_Exit(stand_ins::divide_error_exit_status);
}

void core_overflow()
{
    std::_Exit(stand_ins::overflow_exit_status);
}

uint8_t core_critical_error(uint16_t code)
{
    stand_ins::critical_errors.push_back(code);
    return 0;
}

bool core_float_exception()
{
    return false;
}

platform::FarAddress core_displaced_handler(platform::Handler)
{
    return 0;
}

void core_program_abandoned()
{
}
