// The interrupt vector table of the simulated PC and the dispatch of an
// interrupt through it: to the process's own handlers, which are the core's
// functions of platform/upcalls.h, or to the system's, which are only
// recorded.
#include "platform/machine.h"
#include "platform/sim/event_log.h"
#include "platform/sim/sim_pc.h"
#include "platform/upcalls.h"

#include <gtest/gtest.h>

namespace sim {

namespace {

using platform::FarAddress;
using platform::Handler;

// The process's handler entries live at 1234:0100, 1234:0110, ... one per
// handler in the order of platform::Handler, far from the system's segment.
constexpr uint16_t handler_segment = program_segment;
constexpr uint16_t first_handler_offset = 0x0100;
constexpr uint16_t handler_spacing = 0x0010;

constexpr uint8_t critical_error_vector = 0x24;
constexpr uint8_t answer_abort = 2;  // what the system's critical-error handler answers
constexpr uint8_t answer_ignore = 0;
constexpr int deepest_pass_on = 8;  // own handlers passing on to own handlers

uint16_t segment_of(FarAddress address)
{
    return static_cast<uint16_t>(address >> 16);
}

uint16_t offset_of(FarAddress address)
{
    return static_cast<uint16_t>(address & 0xFFFF);
}

// Whether address is one of the process's handler entries, and which.
bool own_handler(FarAddress address, Handler& handler)
{
    if (segment_of(address) != handler_segment || offset_of(address) < first_handler_offset) {
        return false;
    }
    uint16_t distance = static_cast<uint16_t>(offset_of(address) - first_handler_offset);
    if (distance % handler_spacing != 0 || distance / handler_spacing >= platform::handler_count) {
        return false;
    }
    handler = static_cast<Handler>(distance / handler_spacing);
    return true;
}

uint8_t dispatch(uint8_t number, FarAddress address, uint16_t code);

// The displaced handler gets the interrupt, as the keyboard and non-maskable
// entries hand it on.
void pass_on(uint8_t number, Handler from)
{
    dispatch(number, core_displaced_handler(from), 0);
}

uint8_t run_own_handler(uint8_t number, Handler handler, uint16_t code)
{
    switch (handler) {
    case Handler::divide_error:
        core_divide_error();
    case Handler::overflow:
        core_overflow();
    case Handler::critical_error:
        return core_critical_error(code);
    case Handler::non_maskable:
        if (!core_float_exception()) {
            pass_on(number, Handler::non_maskable);
        }
        return answer_ignore;
    case Handler::keyboard:
        pass_on(number, Handler::keyboard);
        return answer_ignore;
    }
    ADD_FAILURE() << "no handler entry " << int(handler);
    return answer_ignore;
}

// Runs the handler at address for interrupt number and gives its AL.
uint8_t dispatch(uint8_t number, FarAddress address, uint16_t code)
{
    Machine& m = machine();
    Handler handler {};
    if (!own_handler(address, handler)) {
        m.system_handler_calls.emplace_back(number, address);
        return number == critical_error_vector ? answer_abort : answer_ignore;
    }
    if (m.handler_depth >= deepest_pass_on) {
        ADD_FAILURE() << "interrupt " << hex(number, 2)
                      << "h: the process's handlers pass it on to each other in a loop";
        return answer_ignore;
    }
    ++m.handler_depth;
    uint8_t answer = run_own_handler(number, handler, code);
    --m.handler_depth;
    return answer;
}

}  // namespace

void Machine::interrupt(uint8_t number)
{
    handler_depth = 0;
    dispatch(number, vectors[number], 0);
}

void Machine::hardware_interrupt(uint8_t number)
{
    if (interrupts_enabled) {
        interrupt(number);
    } else {
        pending_interrupts.push_back(number);
    }
}

uint8_t Machine::critical_error(uint16_t code, uint8_t allowed_answers)
{
    handler_depth = 0;
    uint16_t word = static_cast<uint16_t>(allowed_answers << 8 | (code & 0xFF));
    return dispatch(critical_error_vector, vectors[critical_error_vector], word);
}

}  // namespace sim

namespace platform {

FarAddress read_vector(uint8_t number)
{
    return sim::machine().vectors[number];
}

void write_vector(uint8_t number, FarAddress handler)
{
    sim::log_event("vector " + sim::hex(number, 2) + " " + sim::hex(handler, 8));
    sim::Machine& m = sim::machine();
    m.vectors[number] = handler;
    if (m.after_vector_write) {
        m.after_vector_write(number);
    }
}

FarAddress handler_address(Handler handler)
{
    return far_address(sim::handler_segment,
        static_cast<uint16_t>(sim::first_handler_offset + sim::handler_spacing * static_cast<int>(handler)));
}

}  // namespace platform
