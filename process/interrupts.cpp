// The process's interrupt handlers: what the back-ends' entries call
// (platform/upcalls.h).
#include "base/errors.h"
#include "base/process_upcalls.h"
#include "platform/upcalls.h"
#include "process/critical_error.h"
#include "process/program.h"
#include "random/random.h"

void core_divide_error()
{
    process::raise_error(base::error_division_by_zero);
}

void core_overflow()
{
    process::raise_error(base::error_overflow);
}

// The low four bits of code are the error, the high byte the allowed answers: 0802h records 2 and
// passes on 08h, which permits "fail".
uint8_t core_critical_error(uint16_t code)
{
    process::critical_error_record_code(code);
    return process::critical_error_answer(static_cast<uint8_t>(code >> 8));
}

bool core_float_exception()
{
    return random_numbers::float_exception_signalled();
}

platform::FarAddress core_displaced_handler(platform::Handler handler)
{
    return saved_vectors[static_cast<int>(handler)];
}

// With the handlers still installed, screen and vectors are given back; otherwise the vectors are
// only mended.
void core_program_abandoned()
{
    process::program_abandoned();
}
