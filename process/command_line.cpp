#include "process/command_line.h"

#include "base/environment.h"
#include "base/errors.h"
#include "base/process_upcalls.h"
#include "console/console.h"
#include "contracts/argument_block.h"
#include "contracts/dos_errors.h"
#include "platform/machine.h"
#include "process/critical_error.h"
#include "process/memory.h"
#include "process/vectors.h"

namespace process {

namespace {

constexpr uint8_t blank = ' ';

// The interpreter's path, zero-ended. A longer COMSPEC is refused as DOS
// refuses a path it cannot hold.
constexpr uint16_t path_capacity = 256;

uint8_t interpreter_path[path_capacity];
platform::ArgumentBlock argument_block;

enum class PathFit : uint8_t { fits, too_long };

// The value of COMSPEC with the blanks right behind the "=" skipped, used as
// it stands: no search path is tried and nothing is added to it.
PathFit copy_interpreter_path(uint16_t value_offset)
{
    while (platform::environment_read(value_offset) == blank) {
        ++value_offset;
    }
    uint16_t length = base::variable_value_length(value_offset);
    if (length >= path_capacity) {
        return PathFit::too_long;
    }
    for (uint16_t i = 0; i < length; ++i) {
        interpreter_path[i] = platform::environment_read(static_cast<uint16_t>(value_offset + i));
    }
    interpreter_path[length] = 0;
    return PathFit::fits;
}

uint16_t start_interpreter(PathFit path)
{
    if (path == PathFit::too_long) {
        return platform::dos_path_not_found;
    }
    return platform::dos_execute(reinterpret_cast<const char*>(interpreter_path), argument_block);
}

// A recorded critical error decides first, whether or not the start
// succeeded; then DOS's refusal; otherwise the command line ran.
uint16_t outcome(uint16_t dos_error)
{
    if (critical_error_recorded()) {
        return critical_error_numbers(critical_error_code());
    }
    if (dos_error != 0) {
        return system_error_numbers(dos_error);
    }
    return 0;
}

}  // namespace

void run_command_line(base::Text command)
{
    uint16_t value_offset = base::find_variable_value(base::text("COMSPEC"));
    if (value_offset == base::no_variable) {
        process::raise_error(base::error_illegal_function_call);
    }
    PathFit path = copy_interpreter_path(value_offset);
    platform::build_argument_block(argument_block, command.chars, command.length);

    memory_lend();
    vectors_give_back();
    // Holds the process's critical-error handler while it is in the vector
    // for the command, and the one that was there before while it is not.
    platform::FarAddress critical_handler = platform::handler_address(platform::Handler::critical_error);
    exchange_vector(critical_error_vector, critical_handler);
    critical_error_record_empty();
    console::console_hand_over();

    uint16_t error = outcome(start_interpreter(path));

    uint16_t block = memory_grow_block();
    exchange_vector(critical_error_vector, critical_handler);
    vectors_take_back(memory_given_back(block));
    console::console_take_back();

    if (error != 0) {
        process::raise_error(error);
    }
}

}  // namespace process
