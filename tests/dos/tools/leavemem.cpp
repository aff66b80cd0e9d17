// LEAVEMEM.COM paragraphs: stays resident and leaves a free memory block of
// the given number of paragraphs (decimal) between itself and the rest of
// memory, which it keeps too. The next program DOS starts gets that block,
// with a memory control block right behind it, as a program squeezed in
// between two resident ones finds it.
#include "tests/dos/tools/tail_number.h"

#include <stdint.h>

extern "C" char program_paragraph_count[];

namespace {

constexpr uint16_t resize_block = 0x4A00;
constexpr uint16_t allocate = 0x4800;
constexpr uint16_t release = 0x4900;
constexpr uint16_t keep_resident = 0x3100;
constexpr uint16_t all_of_memory = 0xFFFF;

// The segment of the new block; with too little memory, the largest size
// DOS could give instead.
uint16_t allocate_block(uint16_t paragraphs)
{
    uint16_t result = allocate;
    uint16_t size = paragraphs;
    asm volatile("int $0x21" : "+a"(result), "+b"(size) : : "cc", "memory");
    return result == allocate ? size : result;
}

uint16_t largest_block()
{
    uint16_t result = allocate;
    uint16_t size = all_of_memory;
    asm volatile("int $0x21" : "+a"(result), "+b"(size) : : "cc", "memory");
    return size;
}

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    uint16_t left = dos_tools::tail_number();
    uint16_t own = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(program_paragraph_count));

    uint16_t function = resize_block;
    asm volatile("int $0x21" : "+a"(function) : "b"(own) : "cc", "memory");
    uint16_t hole = allocate_block(left);
    (void)allocate_block(largest_block());
    function = release;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es"
                 : "+a"(function)
                 : "r"(hole)
                 : "cc", "memory");
    asm volatile("int $0x21" : : "a"(keep_resident), "d"(own));
    __builtin_unreachable();
}
