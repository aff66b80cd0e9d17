// DOS's load-and-execute on Windows: the interpreter runs as a process of its
// own, started with CreateProcessW, and the parent waits for it.
#pragma once

#include "platform/hosted/command_outcome.h"

#include <cstdint>
#include <optional>
#include <string>

namespace host {

// The command line that starts the program at path with the command text of
// the argument block (count byte, text, carriage return): the path in
// quotes, then "/C" and the text, as "%COMSPEC%" /C would take it. An empty
// block gives the quoted path alone.
std::wstring child_command_line(const char* path, const uint8_t* argument_block);

// Starts the program at path with the command text of the argument block,
// the process's own environment and its standard input, output and error on
// the null device, and waits until it has ended. 0 once it has run (however
// it ended), or DOS's error code for a refused start.
uint16_t run_child(const char* path, const uint8_t* argument_block);

}  // namespace host
