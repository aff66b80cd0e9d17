// The processor of the simulated PC: the class the test chose, the interrupt
// flag and the CRT status port. The status port shows a horizontal retrace
// on every other read, so that a program's wait for a retrace ends; the
// simulated PC remembers whether a read that showed one was followed by a
// cell store with interrupts disabled all along.
#include "platform/machine.h"
#include "platform/sim/event_log.h"
#include "platform/sim/sim_pc.h"

#include <gtest/gtest.h>

namespace {

// What a read of a port with nothing behind it gives on the PC's bus.
constexpr uint8_t open_bus = 0xFF;

}  // namespace

namespace platform {

ProcessorClass processor_class()
{
    return sim::machine().processor;
}

InterruptState disable_interrupts()
{
    sim::Machine& m = sim::machine();
    InterruptState before = m.interrupts_enabled ? InterruptState::enabled : InterruptState::disabled;
    m.interrupts_enabled = false;
    return before;
}

void restore_interrupts(InterruptState before)
{
    sim::Machine& m = sim::machine();
    m.interrupts_enabled = before == InterruptState::enabled;
    if (m.interrupts_enabled) {
        m.retrace_seen_with_interrupts_off = false;
        std::vector<uint8_t> held;
        held.swap(m.pending_interrupts);
        for (uint8_t number : held) {
            m.interrupt(number);
        }
    }
}

uint8_t read_port(uint16_t port)
{
    sim::Machine& m = sim::machine();
    if (port != crt_status_port) {
        ADD_FAILURE() << "the simulated PC has no input port " << sim::hex(port, 4) << "h";
        return open_bus;
    }
    m.crt_in_retrace = !m.crt_in_retrace;
    m.retrace_seen_with_interrupts_off = m.crt_in_retrace && !m.interrupts_enabled;
    return m.crt_in_retrace ? crt_status_horizontal_retrace : 0;
}

}  // namespace platform
