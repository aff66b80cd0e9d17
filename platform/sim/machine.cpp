// The simulated PC as a whole: which machine is current, its state as the
// power-on and DOS leave it, and the set-up of its program segment prefix and
// environment.
#include "platform/sim/sim_pc.h"
#include "platform/sim/video_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

constexpr std::size_t psp_bytes = 0x100;
constexpr std::size_t psp_int20_opcode = 0x00;  // INT 20h stands at the start of every PSP
constexpr uint8_t int_opcode = 0xCD;
constexpr uint8_t int20_number = 0x20;
constexpr std::size_t command_tail_count = 0x80;
constexpr std::size_t command_tail_text = 0x81;
constexpr std::size_t longest_command_tail = psp_bytes - command_tail_text;
constexpr uint8_t carriage_return = 0x0D;
constexpr int vector_count = 256;
constexpr uint16_t bytes_per_vector = 4;

Machine* current = nullptr;

}  // namespace

Machine::Machine()
    : video_memory(video_memory_bytes)
    , psp(psp_bytes)
    , environment { 0 }
    , previous(current)
{
    for (int number = 0; number < vector_count; ++number) {
        vectors[number]
            = platform::far_address(system_handler_segment, static_cast<uint16_t>(number * bytes_per_vector));
    }
    for (std::size_t index = 0; index < video_memory.size(); index += 2) {
        write_cell(*this, index, make_cell(blank_character, normal_attribute));
    }
    psp[psp_int20_opcode] = int_opcode;
    psp[psp_int20_opcode + 1] = int20_number;
    set_command_tail("");
    current = this;
}

Machine::~Machine()
{
    current = previous;
}

Machine& machine()
{
    if (current == nullptr) {
        std::fputs("sim::machine(): no simulated PC exists; make a sim::Machine first\n", stderr);
        std::abort();
    }
    return *current;
}

void Machine::set_command_tail(const std::string& bytes)
{
    if (bytes.size() > longest_command_tail) {
        ADD_FAILURE() << "a command tail holds at most " << longest_command_tail << " bytes, not " << bytes.size();
        return;
    }
    psp[command_tail_count] = static_cast<uint8_t>(bytes.size());
    std::size_t end = command_tail_text + bytes.size();
    std::copy(bytes.begin(), bytes.end(), psp.begin() + command_tail_text);
    // With 127 characters the tail fills the PSP and there is no room for the carriage return.
    if (end < psp_bytes) {
        psp[end] = carriage_return;
    }
}

void Machine::set_environment(const std::vector<std::string>& entries)
{
    environment.clear();
    for (const std::string& entry : entries) {
        environment.insert(environment.end(), entry.begin(), entry.end());
        environment.push_back(0);
    }
    environment.push_back(0);
}

void Machine::set_environment_bytes(const std::vector<uint8_t>& bytes)
{
    environment = bytes;
}

}  // namespace sim
