// The processor of a hosted PC: a 386 or later, with no interrupt flag to
// change and no hardware behind its ports.
#include "platform/machine.h"

namespace platform {

namespace {

bool in_retrace = false;

}  // namespace

ProcessorClass processor_class()
{
    return ProcessorClass::intel_80386_or_later;
}

// There is no interrupt flag to change on the host: the handlers' events
// arrive as signals or after a child has ended.
InterruptState disable_interrupts()
{
    return InterruptState::enabled;
}

void restore_interrupts(InterruptState)
{
}

// No hardware answers. The CRT status port shows a retrace on every other
// read, so that a writer avoiding snow, which waits for the end of one
// retrace and then for the start of the next, waits one read at each step.
uint8_t read_port(uint16_t port)
{
    if (port != crt_status_port) {
        return 0xFF;
    }
    in_retrace = !in_retrace;
    return in_retrace ? crt_status_horizontal_retrace : 0;
}

}  // namespace platform
