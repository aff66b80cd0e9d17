// The handler set: the interrupt vectors the process holds while it runs.
#pragma once

#include "platform/machine.h"
#include "process/memory.h"

namespace process {

constexpr uint8_t critical_error_vector = 0x24;

// The vector number of each handler of the set, in the order of platform::Handler.
constexpr uint8_t handler_vector[] = {
    0x00,                   // divide error: error 11
    0x02,                   // non-maskable interrupt: the coprocessor's exceptions
    0x04,                   // overflow: error 6
    0x09,                   // keyboard: every key event passed on
    critical_error_vector,  // critical error: the code recorded, "fail" or "ignore" answered
};

// Exchanges vector number with other, with interrupts disabled until both
// have changed: no interrupt finds half an address in the vector, and none
// finds the vector changed while other still holds what it is to receive
// (the keyboard entry would then pass its key on to itself).
void exchange_vector(uint8_t number, platform::FarAddress& other);

// Fills saved_vectors with the process's own handlers, before the first take-over.
void vectors_prepare();

// Both exchange every vector of the set with its slot in saved_vectors, with
// interrupts disabled for each. Taking over when the set is in, or giving back
// when it is out, does nothing, so that no path can put the set in twice.
void vectors_take_over();
void vectors_give_back();

// The take-over after a child: as vectors_take_over, except that a vector
// found pointing into memory that no resident program holds any more (the
// memory the child had, which DOS has freed and the block has grown over,
// or any block the memory chain shows free or left by a program that has
// ended) is not kept: the one given back before the child stays the one to
// give back. Each interpreter a command line starts may leave its own
// divide-error handler in vector 00h when it ends, wherever DOS loaded it,
// and the next divide error would run whatever then lies there.
void vectors_take_back(MemoryRange child_memory);

// While the set is given back (a child has run, and DOS ends the process
// before the take-back): each vector of the set found pointing into freed
// memory gets the one given back before the child again.
void vectors_mend();

bool vectors_installed();

}  // namespace process
