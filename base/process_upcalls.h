// The calls of the core's lower layers up into the process frame: the
// call-site counter that an error report names, and the raising of an error.
// Only declared here, in the namespace of the layer that defines them, so
// that every call says where it goes (process::raise_error); the process
// frame defines both (process/program.cpp), since the report ends the run.
#pragma once

#include <stdint.h>

namespace process {

// Every statement of the utility that calls a service names its call site
// first; a raised error reports the counter of the call in progress.
void at_call_site(uint16_t counter);

// Writes the report "Error", the number, " at pgm-ctr:" and the counter on a
// new line in light grey on black, and ends the run as its last statement
// does.
[[noreturn]] void raise_error(uint16_t number);

}  // namespace process
