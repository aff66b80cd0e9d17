#include "process/memory.h"

#include "platform/machine.h"

namespace process {

namespace {

constexpr uint16_t all_of_memory = 0xFFFF;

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

}  // namespace process
