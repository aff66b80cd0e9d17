#include "process/interrupts.h"

#include "process/errors.h"
#include "process/program.h"

namespace process {

void divide_error_interrupt()
{
    raise_error(error_division_by_zero);
}

void overflow_interrupt()
{
    raise_error(error_overflow);
}

}  // namespace process
