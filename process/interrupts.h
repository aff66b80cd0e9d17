// What the back-ends' interrupt entries call. Each back-end has one entry per
// handler of the set (platform::handler_address); on real DOS they are short
// assembly stubs, on the simulated PC and the POSIX host ordinary functions.
#pragma once

#include "platform/machine.h"

// One far address per handler of the set, in the order of platform::Handler.
// The vector exchange swaps each vector with its slot, so while the set is
// installed a slot holds the handler it displaced (where the keyboard and
// non-maskable-interrupt entries pass on), and the set's own handler while it
// is not. Plain C linkage, so that assembly entries can jump through it.
constexpr int handler_count = 5;
extern "C" platform::FarAddress saved_vectors[handler_count];

namespace process {

// Vector 00h: a divide error ends the run with error 11.
[[noreturn]] void divide_error_interrupt();

// Vector 04h: an overflow (INTO) ends the run with error 6.
[[noreturn]] void overflow_interrupt();

// Vector 24h: records the low four bits of the code DOS passes in DI and
// answers 0, "ignore", so that DOS shows no prompt of its own.
uint8_t critical_error_handler(uint16_t code);

// Vector 02h: true when the interrupt came from the coprocessor and made its
// error pending; otherwise the entry passes it on to the displaced handler.
bool float_exception_interrupt();

// The handler that the process's own handler displaced, while the set is
// installed: where the keyboard and non-maskable-interrupt entries pass on.
platform::FarAddress displaced_handler(platform::Handler handler);

}  // namespace process
