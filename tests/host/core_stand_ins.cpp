/*
 * Answers the platform layer's calls into the core: critical errors are recorded in one shared
 * list, while a divide error or an overflow ends the process at once.
 */
#include "tests/host/core_stand_ins.h"

#include "platform/upcalls.h"

#include <unistd.h>

namespace stand_ins {

std::vector<uint16_t> critical_errors;

}  // namespace stand_ins

void core_divide_error()
{
    _exit(stand_ins::divide_error_exit_status);
}

void core_overflow()
{
    _exit(6);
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
