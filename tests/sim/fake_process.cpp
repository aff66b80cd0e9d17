#include "tests/sim/fake_process.h"

#include "platform/machine.h"

platform::FarAddress saved_vectors[platform::handler_count] = {};

namespace fake_process {

namespace {

Record current;

}  // namespace

Record& record()
{
    return current;
}

void reset()
{
    current = Record {};
    for (platform::FarAddress& slot : saved_vectors) {
        slot = 0;
    }
}

}  // namespace fake_process

void core_divide_error()
{
    ++fake_process::current.divide_errors;
    // Counted first, because dos_terminate ends the run.
    platform::dos_terminate(fake_process::divide_error_code);
}

void core_overflow()
{
    ++fake_process::current.overflows;
    platform::dos_terminate(fake_process::overflow_code);
}

uint8_t core_critical_error(uint16_t code)
{
    fake_process::current.critical_codes.push_back(code);
    return fake_process::current.critical_answer;
}

bool core_float_exception()
{
    ++fake_process::current.float_checks;
    return fake_process::current.float_exception;
}

platform::FarAddress core_displaced_handler(platform::Handler handler)
{
    return saved_vectors[static_cast<int>(handler)];
}

void core_program_abandoned()
{
    ++fake_process::current.abandonments;
}
