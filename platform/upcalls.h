// The calls from the back-ends' interrupt entries up into the core, and the
// table of displaced handlers through which the entries pass interrupts on.
// Each back-end has one entry per handler of the set (platform::handler_address);
// on real DOS they are short assembly stubs, on the simulated PC and the
// hosted systems ordinary functions. The platform declares what the entries
// need, so that no back-end includes a header of the core; the core's process
// frame defines it (process/interrupts.cpp, process/vectors.cpp). The names
// have plain C linkage: the assembly entries call them by these names, and a
// declaration the core does not match fails the build.
#pragma once

#include "platform/machine.h"

extern "C" {

// One far address per handler of the set, in the order of platform::Handler.
// The vector exchange swaps each vector with its slot, so while the set is
// installed a slot holds the handler it displaced (where the keyboard and
// non-maskable-interrupt entries pass on), and the set's own handler while it
// is not.
extern platform::FarAddress saved_vectors[platform::handler_count];

// Vector 00h: a divide error ends the run with error 11.
[[noreturn]] void core_divide_error();

// Vector 04h: an overflow (INTO) ends the run with error 6.
[[noreturn]] void core_overflow();

// Vector 24h: the low byte of DI, where DOS passes the error code, in the
// low byte of code, and AH, the answers DOS allows, in its high byte.
// Records the low four bits of the error code and gives the answer for AL:
// 3, "fail", where DOS allows it, otherwise 0, "ignore", so that DOS shows
// no prompt of its own.
uint8_t core_critical_error(uint16_t code);

// Vector 02h: true when the interrupt came from the coprocessor and made its
// error pending; otherwise the entry passes it on to the displaced handler.
bool core_float_exception();

// The handler that the process's own handler displaced, while the set is
// installed: where the keyboard and non-maskable-interrupt entries pass on.
platform::FarAddress core_displaced_handler(platform::Handler handler);

// The PSP's terminate address: DOS ends the process without its last
// statement (a Ctrl-C met in a DOS call). Gives the screen and the vectors
// back if the handler set is still installed; otherwise puts back any
// vector of the set that a child left pointing into freed memory.
void core_program_abandoned();

// A message of the start-up checks, as the DOS start-up stub reads it: the
// stub shows the version or the memory message itself when the program's
// block is too small for the core to run at all. The texts are the core's.
struct StartUpMessage {
    const char* chars;
    uint16_t length;
};

extern const StartUpMessage core_version_message;
extern const StartUpMessage core_memory_message;

}  // extern "C"
