#include "process/command_line.h"

#include "base/environment.h"
#include "base/error_report.h"
#include "base/errors.h"
#include "console/console.h"
#include "platform/machine.h"
#include "process/critical_error.h"
#include "process/memory.h"
#include "process/vectors.h"

namespace process {

namespace {

constexpr uint16_t longest_command = 255;
constexpr uint8_t carriage_return = 0x0D;
constexpr uint8_t blank = ' ';
constexpr uint16_t dos_path_not_found = 3;

// The interpreter's path, zero-ended. A longer COMSPEC is refused as DOS
// refuses a path it cannot hold.
constexpr uint16_t path_capacity = 256;

// The argument block: count byte, "/C", a blank, the text, carriage return, zero.
constexpr uint16_t block_capacity = 1 + 3 + longest_command + 2;

uint8_t interpreter_path[path_capacity];
uint8_t argument_block[block_capacity];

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

// An empty text gives an empty tail, without "/C". The count byte is formed
// in eight bits, as DOS keeps it.
void build_argument_block(base::Text command)
{
    uint16_t length = command.length < longest_command ? command.length : longest_command;
    uint16_t at = 0;
    if (length == 0) {
        argument_block[at++] = 0;
    } else {
        argument_block[at++] = static_cast<uint8_t>(length + 3);
        argument_block[at++] = '/';
        argument_block[at++] = 'C';
        argument_block[at++] = blank;
        for (uint16_t i = 0; i < length; ++i) {
            argument_block[at++] = command.byte(i);
        }
    }
    argument_block[at++] = carriage_return;
    argument_block[at] = 0;
}

uint16_t start_interpreter(PathFit path)
{
    if (path == PathFit::too_long) {
        return dos_path_not_found;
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
        base::raise_error(base::error_illegal_function_call);
    }
    PathFit path = copy_interpreter_path(value_offset);
    build_argument_block(command);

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
        base::raise_error(error);
    }
}

}  // namespace process
