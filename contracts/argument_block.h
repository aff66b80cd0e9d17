// The argument block of a child program as DOS's load-and-execute (AX=4B00h)
// takes it: a count byte, the command tail, a carriage return and a zero.
// The process builds it for its command interpreter ("/C", a blank and the
// command line), and every back-end reads it back to start the interpreter
// its own way; both sides are written here, so that they cannot drift apart.
//
// This header is freestanding and builds in the DOS configuration. What a
// hosted back-end makes of the command it reads (an argument vector, a
// Windows command line) needs the hosted library and stays in the back-end.
#pragma once

#include <stdint.h>

namespace platform {

constexpr uint8_t tail_carriage_return = 0x0D;
constexpr uint16_t longest_command = 255;

// "/C" and the blank behind it, with which the interpreter runs one line and ends.
constexpr char interpreter_switch[] = "/C ";
constexpr uint16_t interpreter_switch_length = sizeof(interpreter_switch) - 1;

// How far a tail reaches: the count byte, the switch, the longest command
// and the carriage return.
constexpr uint16_t tail_limit = 1 + interpreter_switch_length + longest_command + 1;

// The count byte, the switch, the command, the carriage return and the zero.
constexpr uint16_t argument_block_capacity = tail_limit + 1;

using ArgumentBlock = uint8_t[argument_block_capacity];

// An empty command gives an empty tail, without the switch; a longer one than
// longest_command is cut there. The count byte is formed in eight bits, as
// DOS keeps it.
inline void build_argument_block(ArgumentBlock& block, const char* command, uint16_t length)
{
    if (length > longest_command) {
        length = longest_command;
    }
    uint16_t at = 0;
    if (length == 0) {
        block[at++] = 0;
    } else {
        block[at++] = static_cast<uint8_t>(length + interpreter_switch_length);
        for (uint16_t i = 0; i < interpreter_switch_length; ++i) {
            block[at++] = static_cast<uint8_t>(interpreter_switch[i]);
        }
        for (uint16_t i = 0; i < length; ++i) {
            block[at++] = static_cast<uint8_t>(command[i]);
        }
    }
    block[at++] = tail_carriage_return;
    block[at] = 0;
}

// The index of the carriage return that ends the tail, or tail_limit when
// none stands within its reach. The tail is read up to it, not by the count
// byte: the count is formed in eight bits, so a long command line wraps it
// (a command of 253 bytes gives a count of 0).
constexpr uint16_t tail_end(const uint8_t* block)
{
    uint16_t index = 1;
    while (index < tail_limit && block[index] != tail_carriage_return) {
        ++index;
    }
    return index;
}

// What the interpreter is to run: nothing (an empty tail, which starts it
// without a command), or the command line, with the switch taken off where
// the tail begins with it.
struct InterpreterCommand {
    enum class Tail : uint8_t { empty, command } tail;
    const uint8_t* chars;
    uint16_t length;
};

constexpr bool begins_with_switch(const uint8_t* text, uint16_t length)
{
    if (length < interpreter_switch_length) {
        return false;
    }
    for (uint16_t i = 0; i < interpreter_switch_length; ++i) {
        if (text[i] != static_cast<uint8_t>(interpreter_switch[i])) {
            return false;
        }
    }
    return true;
}

constexpr InterpreterCommand interpreter_command(const uint8_t* block)
{
    const uint8_t* text = block + 1;
    const uint16_t length = static_cast<uint16_t>(tail_end(block) - 1);
    if (length == 0) {
        return InterpreterCommand { InterpreterCommand::Tail::empty, text, 0 };
    }
    if (begins_with_switch(text, length)) {
        return InterpreterCommand { InterpreterCommand::Tail::command, text + interpreter_switch_length,
            static_cast<uint16_t>(length - interpreter_switch_length) };
    }
    return InterpreterCommand { InterpreterCommand::Tail::command, text, length };
}

}  // namespace platform
