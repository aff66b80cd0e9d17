// DOS's load-and-execute on a POSIX system: the child program runs as a
// process of its own, and the parent waits for it.
#pragma once

#include "platform/hosted/command_outcome.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The child's arguments: the path itself, then "/C" and the command text from
// the argument block (count byte, text, carriage return). An empty block
// gives the path alone.
std::vector<std::string> child_arguments(const char* path, const uint8_t* argument_block);

// The child's environment: the inherited one, with any earlier channel
// variable replaced by one that names channel_descriptor.
std::vector<std::string> child_environment(const std::vector<std::string>& inherited, int channel_descriptor);

// What became of a child program: 0 once it has run (however it ended:
// DOS's load-and-execute succeeds once the program has run), or DOS's error
// code for a refused start; and the critical errors it reported through the
// channel, in order, for INT 24h to receive once it has ended.
struct ChildRun {
    uint16_t dos_error;
    std::vector<uint8_t> critical_errors;
};

// Starts the program at path with the command text of the argument block and
// the inherited environment, the channel's variable added, and waits until
// it has ended. The child inherits the folder's lock, and is sent SIGTERM
// should this process end before it.
ChildRun run_child(const char* path, const uint8_t* argument_block);

// The DOS error code that stands for a refused start of the program at path
// with this errno: 2 no such file, 3 no such folder, 5 access denied (a
// folder named as the program included), 8 not enough memory, 11 not an
// executable format.
uint16_t dos_error_for_start(int error, const std::string& path);

}  // namespace host
