// QEXIT.COM [n]: has DOS write its buffers to the disks (INT 21h AH=0Dh),
// then writes n (0 unless given) to port F4h, where QEMU's isa-debug-exit
// device ends QEMU with the exit status 2n+1: the way a FreeDOS test case
// powers the machine off once its results are on the disks. Without such a
// device the program just ends.
#include "tests/dos/tools/tail_number.h"

#include <stdint.h>

namespace {

constexpr uint16_t flush_buffers = 0x0D00;
constexpr uint16_t debug_exit_port = 0xF4;

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    uint8_t code = static_cast<uint8_t>(dos_tools::tail_number());
    asm volatile("int $0x21" : : "a"(flush_buffers) : "cc", "memory");
    asm volatile("outb %0, %w1" : : "a"(code), "d"(debug_exit_port));
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00)));
    __builtin_unreachable();
}
