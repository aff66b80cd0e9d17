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

}  // namespace platform
