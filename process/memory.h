// The process's memory block: taken whole at start-up, and the part above the
// program's own areas lent to each child program.
#pragma once

#include <stdint.h>

namespace process {

// Grows the block to the largest size DOS grants: a request for FFFFh
// paragraphs, which fails and reports the largest size, then a request for
// that size. Returns the size the block then has, 0 when DOS refused both.
uint16_t memory_grow_block();

// Shrinks the block to end with the program's own areas. The result is not
// examined: a child simply gets less memory.
void memory_lend();

}  // namespace process
