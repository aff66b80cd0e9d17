// The program segment prefix as DOS would have built it for this process:
// only the command tail is of use to the core.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// DOS keeps at most 127 characters of the command tail.
constexpr std::size_t command_tail_limit = 127;

// 256 bytes of PSP and one more, so that the carriage return behind a tail
// of 127 characters has its place.
using Psp = std::array<uint8_t, 0x101>;

// The command tail of a program started with these arguments (the program's
// name not among them): the arguments joined by single blanks, cut to the
// limit.
std::string command_tail(const std::vector<std::string>& arguments);

// A PSP that holds the tail: the count at 80h, the characters from 81h and a
// carriage return behind them; every other byte 0.
Psp psp_with_tail(const std::string& tail);

}  // namespace host
