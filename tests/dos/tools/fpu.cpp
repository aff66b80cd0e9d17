// FPU.COM M | FPU.COM D [file]: tells whether a program used the
// coprocessor. M marks it: every register holds a known value and the
// control word is 0F7Fh. D writes into the file (FPU.DMP unless named) the
// coprocessor's state as FNSAVE keeps it in real mode (94 bytes: the
// control, status and tag words, the instruction and operand pointers, then
// ST0-ST7 at ten bytes each), followed by the word that NOFPU.COM counts its
// skipped instructions in. D clears CR0.EM first, so that it can read the
// coprocessor after NOFPU.COM made it look absent.
#include "platform/dos/far_memory.h"

#include <stdint.h>

namespace {

using dos_machine::far_load_byte;
using dos_machine::program_segment;

constexpr uint16_t tail_count = 0x80;
constexpr uint16_t mark_control_word = 0x0F7F;
constexpr int32_t mark = 1234567;
constexpr uint32_t cr0_emulation = 0x04;
constexpr uint16_t bios_data_segment = 0x0040;
constexpr uint16_t skipped_count = 0xF0;  // where NOFPU.COM counts
constexpr uint16_t saved_state_size = 94;

uint8_t state[saved_state_size + 2];
char file_name[128] = "FPU.DMP";

// The operation letter, upper-cased, with the file name behind it taken into file_name.
uint8_t read_tail()
{
    uint16_t from = tail_count + 1;
    uint16_t end = static_cast<uint16_t>(from + far_load_byte(program_segment(), tail_count));
    auto skip_blanks = [&] {
        while (from < end && far_load_byte(program_segment(), from) == ' ') {
            ++from;
        }
    };
    skip_blanks();
    uint8_t operation = from < end ? static_cast<uint8_t>(far_load_byte(program_segment(), from++) & 0xDF) : 'D';
    skip_blanks();
    uint16_t length = 0;
    while (from < end && far_load_byte(program_segment(), from) != ' ' && length + 1u < sizeof file_name) {
        file_name[length++] = static_cast<char>(far_load_byte(program_segment(), from++));
    }
    if (length > 0) {
        file_name[length] = 0;
    }
    return operation;
}

void mark_registers()
{
    asm volatile("fninit\n\tfldcw %0" : : "m"(mark_control_word));
    for (int i = 0; i < 8; ++i) {
        asm volatile("fildl %0" : : "m"(mark));
    }
    // FNINIT empties the tags but leaves the registers' contents.
    asm volatile("fninit\n\tfldcw %0" : : "m"(mark_control_word));
}

void write_state()
{
    uint32_t control;
    asm volatile("movl %%cr0, %0" : "=r"(control));
    control &= ~cr0_emulation;
    asm volatile("movl %0, %%cr0" : : "r"(control));
    asm volatile("fnsaves %0" : "=m"(state));
    state[saved_state_size] = far_load_byte(bios_data_segment, skipped_count);
    state[saved_state_size + 1] = far_load_byte(bios_data_segment, skipped_count + 1);

    uint16_t handle = 0x3C00;
    bool failed;
    asm volatile("int $0x21" : "+a"(handle), "=@ccc"(failed) : "c"(0), "d"(file_name) : "memory");
    if (failed) {
        return;
    }
    uint16_t function = 0x4000;
    asm volatile("int $0x21" : "+a"(function) : "b"(handle), "c"(sizeof state), "d"(state) : "cc", "memory");
    function = 0x3E00;
    asm volatile("int $0x21" : "+a"(function) : "b"(handle) : "cc", "memory");
}

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    if (read_tail() == 'M') {
        mark_registers();
    } else {
        write_state();
    }
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00)));
    __builtin_unreachable();
}
