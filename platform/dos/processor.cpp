// The processor: its class, the interrupt flag and the I/O ports.
#include "platform/machine.h"

// Set by the start-up before any 386 instruction runs.
extern "C" uint8_t processor_found;

namespace platform {

namespace {

constexpr uint16_t flags_interrupt_enable = 0x0200;

}  // namespace

ProcessorClass processor_class()
{
    return static_cast<ProcessorClass>(processor_found);
}

InterruptState disable_interrupts()
{
    uint16_t flags;
    asm volatile("pushfw\n\tpopw %0\n\tcli" : "=r"(flags) : : "memory");
    return (flags & flags_interrupt_enable) ? InterruptState::enabled : InterruptState::disabled;
}

void restore_interrupts(InterruptState before)
{
    if (before == InterruptState::enabled) {
        asm volatile("sti" : : : "memory");
    }
}

uint8_t read_port(uint16_t port)
{
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "d"(port));
    return value;
}

}  // namespace platform
