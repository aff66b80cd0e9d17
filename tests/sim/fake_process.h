// A stand-in for the core's interrupt handlers (platform/upcalls.h) that
// records how the simulated PC calls them, so that the machine's dispatch can
// be tested on its own.
#pragma once

#include "platform/upcalls.h"

#include <cstdint>
#include <vector>

namespace fake_process {

// The return codes with which the stand-ins of the handlers that end the
// process end it, so that a test can tell which one ran.
constexpr uint8_t divide_error_code = 11;
constexpr uint8_t overflow_code = 6;

struct Record {
    int divide_errors = 0;
    int overflows = 0;
    int float_checks = 0;
    int abandonments = 0;  // calls of core_program_abandoned
    std::vector<uint16_t> critical_codes;
    bool float_exception = false;  // what core_float_exception answers
    uint8_t critical_answer = 0;   // what core_critical_error answers
};

// Everything recorded since the last reset; reset also empties saved_vectors.
Record& record();
void reset();

}  // namespace fake_process
