#include "process/interrupts.h"

#include "base/error_report.h"
#include "base/errors.h"
#include "random/random.h"

namespace process {

void divide_error_interrupt()
{
    base::raise_error(base::error_division_by_zero);
}

void overflow_interrupt()
{
    base::raise_error(base::error_overflow);
}

bool float_exception_interrupt()
{
    return random_numbers::float_exception_signalled();
}

}  // namespace process
