// The text video memory of the hosted PC on Windows, which the screen keeps.
#include "platform/hosted/terminal.h"
#include "platform/machine.h"
#include "platform/windows/screen.h"

namespace platform {

void video_memory_store(uint16_t segment, uint16_t offset, uint16_t cell)
{
    host::windows_screen::store(segment, offset, cell);
}

uint16_t video_memory_load(uint16_t segment, uint16_t offset)
{
    return host::screen().load(segment, offset);
}

}  // namespace platform
