#include "tests/sim/fake_process.h"

#include "platform/machine.h"

extern "C" {
platform::FarAddress saved_vectors[handler_count] = {};
}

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

namespace process {

void divide_error_interrupt()
{
    ++fake_process::current.divide_errors;
    platform::dos_terminate(fake_process::divide_error_code);
}

void overflow_interrupt()
{
    ++fake_process::current.overflows;
    platform::dos_terminate(fake_process::overflow_code);
}

uint8_t critical_error_handler(uint16_t code)
{
    fake_process::current.critical_codes.push_back(code);
    return fake_process::current.critical_answer;
}

bool float_exception_interrupt()
{
    ++fake_process::current.float_checks;
    return fake_process::current.float_exception;
}

platform::FarAddress displaced_handler(platform::Handler handler)
{
    return saved_vectors[static_cast<int>(handler)];
}

}  // namespace process
