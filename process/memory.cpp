#include "process/memory.h"

#include "platform/machine.h"

namespace process {

namespace {

constexpr uint16_t all_of_memory = 0xFFFF;
constexpr int paragraph_shift = 4;

// The program's own segment, its PSP's: a .COM program is one segment, and
// its handler entries stand in it.
uint16_t program_segment()
{
    return static_cast<uint16_t>(platform::handler_address(platform::Handler::divide_error) >> 16);
}

}  // namespace

uint16_t memory_grow_block()
{
    platform::ResizeResult whole = platform::dos_resize_block(all_of_memory);
    if (whole.error == 0) {
        return all_of_memory;
    }
    platform::ResizeResult largest = platform::dos_resize_block(whole.largest);
    return largest.error == 0 ? whole.largest : 0;
}

void memory_lend()
{
    (void)platform::dos_resize_block(platform::program_paragraphs());
}

MemoryRange memory_given_back(uint16_t block_paragraphs)
{
    uint16_t start = program_segment();
    uint16_t first = static_cast<uint16_t>(start + platform::program_paragraphs());
    uint16_t end = static_cast<uint16_t>(start + block_paragraphs);
    return MemoryRange { first, end > first ? end : first };
}

// The paragraph an address lies in: its segment and the paragraphs of its
// offset, the same for every way of writing it.
bool memory_range_holds(MemoryRange range, platform::FarAddress address)
{
    uint16_t paragraph = static_cast<uint16_t>((address >> 16) + ((address & 0xFFFF) >> paragraph_shift));
    return paragraph >= range.first && paragraph < range.end;
}

}  // namespace process
