// The process's memory block: taken whole at start-up, and the part above the
// program's own areas lent to each child program.
#pragma once

#include "platform/machine.h"

#include <stdint.h>

namespace process {

// A stretch of memory by paragraphs, from the segment first up to end, end
// not in it.
struct MemoryRange {
    uint16_t first;
    uint16_t end;
};

// Grows the block to the largest size DOS grants: a request for FFFFh
// paragraphs, which fails and reports the largest size, then a request for
// that size. Returns the size the block then has, 0 when DOS refused both.
uint16_t memory_grow_block();

// Shrinks the block to end with the program's own areas. The result is not
// examined: a child simply gets less memory.
void memory_lend();

// The memory a child had and DOS has given back, with the block grown again
// to block_paragraphs: from the end of the program's own areas to the end of
// its block. Whatever the child left resident there would have stopped the
// block from growing over it.
[[nodiscard]] MemoryRange memory_given_back(uint16_t block_paragraphs);

[[nodiscard]] bool memory_range_holds(MemoryRange range, platform::FarAddress address);

// Whether the code at an address can still be there, as DOS's memory chain
// shows it: an address inside the chain is resident only in a block that is
// allocated to a program still resident (its PSP's own block allocated to
// it) or to DOS itself; in a free block, in a block whose owner has ended,
// in a control block or anywhere in a chain that is broken, it is freed.
// Addresses below the chain (DOS and its drivers) and above it (video
// memory, the BIOS, the high memory area) are resident, and so is every
// address where the machine keeps no chain.
enum class Residency : uint8_t { resident, freed };

[[nodiscard]] Residency memory_residency(platform::FarAddress address);

}  // namespace process
