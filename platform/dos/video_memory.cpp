// Text video memory, one cell (character and attribute) at a time.
#include "platform/dos/far_memory.h"
#include "platform/machine.h"

namespace platform {

void video_memory_store(uint16_t segment, uint16_t offset, uint16_t cell)
{
    dos_machine::far_store_word(segment, offset, cell);
}

uint16_t video_memory_load(uint16_t segment, uint16_t offset)
{
    return dos_machine::far_load_word(segment, offset);
}

// One REP MOVSW from the program's data to ES:offset, ES put back after it.
void video_memory_store_cells(uint16_t segment, uint16_t offset, const uint16_t* cells, uint16_t count)
{
    uint32_t source = dos_machine::program_offset(cells);
    uint32_t target = offset;
    uint32_t words = count;
    asm volatile("pushw %%es\n\tmovw %w3, %%es\n\tcld\n\trep movsw\n\tpopw %%es"
                 : "+S"(source), "+D"(target), "+c"(words)
                 : "r"(segment)
                 : "memory");
}

}  // namespace platform
