// DOS's memory chain, read where DOS keeps it.
#include "platform/dos/far_memory.h"
#include "platform/machine.h"

namespace platform {

namespace {

constexpr uint16_t get_list_of_lists = 0x5200;
// In front of the list of lists: the segment of the first control block.
constexpr uint16_t first_block_in_front = 2;

constexpr uint16_t kind_offset = 0;
constexpr uint16_t owner_offset = 1;
constexpr uint16_t size_offset = 3;

}  // namespace

MemoryChainStart dos_memory_chain_start()
{
    uint16_t function = get_list_of_lists;
    uint16_t list_segment;
    uint16_t list_offset;
    asm volatile("pushw %%es\n\t"
                 "int $0x21\n\t"
                 "movw %%es, %1\n\t"
                 "popw %%es"
                 : "+a"(function), "=r"(list_segment), "=b"(list_offset)
                 :
                 : "cc", "memory");
    uint16_t first
        = dos_machine::far_load_word(list_segment, static_cast<uint16_t>(list_offset - first_block_in_front));
    return MemoryChainStart { MemoryChainStart::Known::yes, first };
}

MemoryControlBlock dos_memory_control_block(uint16_t segment)
{
    return MemoryControlBlock {
        dos_machine::far_load_byte(segment, kind_offset),
        dos_machine::far_load_word(segment, owner_offset),
        dos_machine::far_load_word(segment, size_offset),
    };
}

}  // namespace platform
