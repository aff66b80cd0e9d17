#include "tests/host/core_stand_ins.h"

#include "process/interrupts.h"

#include <unistd.h>

namespace stand_ins {

std::vector<uint16_t> critical_errors;

}  // namespace stand_ins

namespace process {

void divide_error_interrupt()
{
    _exit(stand_ins::divide_error_exit_status);
}

void overflow_interrupt()
{
    _exit(6);
}

uint8_t critical_error_handler(uint16_t code)
{
    stand_ins::critical_errors.push_back(code);
    return 0;
}

bool float_exception_interrupt()
{
    return false;
}

platform::FarAddress displaced_handler(platform::Handler)
{
    return 0;
}

}  // namespace process
