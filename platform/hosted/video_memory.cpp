// The text video memory of a hosted PC, which the screen model keeps.
#include "platform/hosted/screen_model.h"
#include "platform/machine.h"

namespace platform {

void video_memory_store(uint16_t segment, uint16_t offset, uint16_t cell)
{
    host::screen().store(segment, offset, cell);
}

uint16_t video_memory_load(uint16_t segment, uint16_t offset)
{
    return host::screen().load(segment, offset);
}

void video_memory_store_cells(uint16_t segment, uint16_t offset, const uint16_t* cells, uint16_t count)
{
    host::screen().store_cells(segment, offset, cells, count);
}

}  // namespace platform
