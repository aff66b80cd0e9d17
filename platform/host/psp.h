// The program segment prefix as DOS would have built it for this process:
// only the command tail is of use to the core.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// DOS keeps at most 127 characters of the command tail.
constexpr std::size_t command_tail_limit = 127;

// The command tail of a program started with these arguments (the program's
// name not among them): the arguments joined by single blanks, cut to the
// limit.
std::string command_tail(const std::vector<std::string>& arguments);

// Fills the process's PSP: the count at 80h, the characters from 81h and a
// carriage return behind them.
void set_command_tail(const std::string& tail);

}  // namespace host
