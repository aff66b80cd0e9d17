// What DOS keeps for the process on a hosted PC: the PSP, the environment and
// the number of the error report. The back-end's start-up fills them in
// before the core starts; its end of the process reads the report's number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Fills the process's PSP with the command tail (platform/hosted/psp.h).
void set_command_tail(const std::string& tail);

// Keeps the process's environment: the entries for its children and the
// block built from them for the core.
void set_environment(std::vector<std::string> entries);

// The environment that a child program inherits.
const std::vector<std::string>& inherited_environment();

// The number of the error report written, 0 while there is none.
uint16_t reported_error();

// The counter of the statement at which that error was raised.
uint16_t reported_call_site();

}  // namespace host
