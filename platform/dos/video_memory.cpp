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

}  // namespace platform
