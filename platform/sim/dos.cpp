// DOS (INT 21h) on the simulated PC: the version, the program segment prefix
// and environment, the memory block, child programs and the end of the
// process, which returns from Machine::run.
#include "contracts/argument_block.h"
#include "contracts/dos_errors.h"
#include "platform/machine.h"
#include "platform/sim/event_log.h"
#include "platform/sim/sim_pc.h"
#include "platform/upcalls.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

// Goes into the result only when the body returns normally; a program can also end with code 0xFF,
// so Ending::body_returned is what tells the two apart.
constexpr int body_returned_code = 0xFF;

// Must not be 0: setjmp gives 0 on its first return, and Machine::run tells the jump back from
// that by the value.
constexpr int jumped_back = 1;

// The argument block from its count byte up to and including the byte behind
// the carriage return.
std::vector<uint8_t> copy_argument_block(const uint8_t* block)
{
    const uint16_t end = platform::tail_end(block);
    if (end == platform::tail_limit) {
        ADD_FAILURE() << "the argument block has no carriage return within " << platform::tail_limit << " bytes";
        return std::vector<uint8_t>(block, block + platform::tail_limit);
    }
    // end is the offset of the carriage return, so end + 2 bytes take in the one behind it: an end
    // of 5 copies the seven bytes at offsets 0 to 6.
    return std::vector<uint8_t>(block, block + end + 2);
}

[[noreturn]] void end_process(Ending ending, uint8_t return_code)
{
    Machine& m = machine();
    if (m.run_exit == nullptr) {
        std::fputs("sim: the process ended through DOS outside sim::Machine::run\n", stderr);
        std::abort();
    }
    // Stored before the jump, since longjmp carries only an int; Machine::run reads the result
    // from here.
    m.run_result = RunResult { ending, return_code };
    std::longjmp(*m.run_exit, jumped_back);
}

// DOS frees the memory of the process it ends.
void free_process_memory(Machine& m)
{
    // An empty chain is derived afresh on each request, with the program as owner. It has to be
    // stored first, or the change of owner below would be lost.
    if (m.memory_chain.empty()) {
        m.memory_chain = m.memory_chain_in_force();
    }
    for (MemoryBlock& block : m.memory_chain) {
        if (block.owner == program_segment) {
            block.owner = platform::memory_block_free;
        }
    }
}

}  // namespace

// A count of 0 or less means no break is pending. With 3, two DOS calls pass (3 to 2, 2 to 1) and
// the third ends the process, leaving 0, so later calls run undisturbed.
void meet_pending_break()
{
    Machine& m = machine();
    if (m.break_in_dos_calls <= 0 || --m.break_in_dos_calls > 0) {
        return;
    }
    constexpr uint8_t critical_error_vector = 0x24;
    free_process_memory(m);
    // Puts back the address the Machine constructor gave this vector: offset 0x24 * 4 = 0x90 in
    // the system handler segment.
    m.vectors[critical_error_vector]
        = platform::far_address(system_handler_segment, static_cast<uint16_t>(critical_error_vector * 4));
    // Has to come before end_process, which does not return.
    core_program_abandoned();
    end_process(Ending::ended_by_break, 0);
}

RunResult Machine::run(const std::function<void()>& body)
{
    std::jmp_buf exit_point;
    // Kept so that a run inside another run's body hands the exit point back to the outer one.
    std::jmp_buf* outer = run_exit;
    run_exit = &exit_point;
    if (setjmp(exit_point) == 0) {
        body();
        run_exit = outer;
        ADD_FAILURE() << "the program returned instead of ending through DOS";
        return RunResult { Ending::body_returned, body_returned_code };
    }
    // The buffer dies with this frame, so run_exit must stop pointing at it on this path too.
    run_exit = outer;
    return run_result;
}

}  // namespace sim

namespace platform {

DosVersion dos_get_version()
{
    return sim::machine().dos_version;
}

uint8_t psp_read(uint16_t offset)
{
    const sim::Machine& m = sim::machine();
    if (offset >= m.psp.size()) {
        ADD_FAILURE() << "PSP offset " << sim::hex(offset, 4) << "h lies beyond its 256 bytes";
        return 0;
    }
    return m.psp[offset];
}

uint8_t environment_read(uint16_t offset)
{
    const sim::Machine& m = sim::machine();
    // Reading past the end gives 0 and, unlike psp_read, does not fail the test.
    return offset < m.environment.size() ? m.environment[offset] : 0;
}

uint16_t program_paragraphs()
{
    return sim::machine().program_paragraphs;
}

ResizeResult dos_resize_block(uint16_t paragraphs)
{
    sim::Machine& m = sim::machine();
    sim::log_event("resize " + sim::hex(paragraphs, 4));
    // A refused request leaves block_paragraphs as it was and reports the largest size that would
    // succeed.
    if (paragraphs > m.available_paragraphs) {
        return ResizeResult { platform::dos_not_enough_memory, m.available_paragraphs };
    }
    m.block_paragraphs = paragraphs;
    return ResizeResult { 0, 0 };
}

uint16_t dos_execute(const char* path, const uint8_t* argument_block)
{
    sim::Machine& m = sim::machine();
    // Logged first, so a pending break ends the process before the child is recorded.
    sim::log_event("execute");
    sim::Child child { path, sim::copy_argument_block(argument_block), m.block_paragraphs };
    // Recorded before the hook runs, so the hook already finds this child in the list.
    m.children.push_back(child);
    return m.child_hook ? m.child_hook(child) : 0;
}

void process_error_reported(uint16_t number, uint16_t)
{
    sim::machine().reported_errors.push_back(number);
}

void dos_terminate(uint8_t return_code)
{
    sim::end_process(sim::Ending::terminate_with_code, return_code);
}

void dos_terminate_plain()
{
    sim::end_process(sim::Ending::terminate_plain, 0);
}

}  // namespace platform
