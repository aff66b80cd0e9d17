// QEXIT.COM: ends the PC that QEMU emulates once DOS has written its
// buffers to the disks, so that a test can read them back. It writes 0 to
// port F4h, where the test's QEMU has its isa-debug-exit device, and QEMU
// ends with the status 1; without such a device the program just ends.
#include <stdint.h>

namespace {

constexpr uint16_t flush_buffers = 0x0D00;
constexpr uint16_t end_program = 0x4C00;
constexpr uint16_t debug_exit_port = 0xF4;
constexpr uint8_t debug_exit_value = 0;

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    asm volatile("int $0x21" : : "a"(flush_buffers) : "cc", "memory");
    asm volatile("outb %b0, %w1" : : "a"(debug_exit_value), "Nd"(debug_exit_port));
    asm volatile("int $0x21" : : "a"(end_program));
    __builtin_unreachable();
}
