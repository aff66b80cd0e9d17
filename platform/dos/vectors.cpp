// The interrupt vector table at 0000:0000, four bytes a vector (offset, then
// segment), and the far addresses of the handler entries (entries.S).
#include "platform/dos/far_memory.h"
#include "platform/machine.h"

extern "C" {
void divide_error_entry();
void non_maskable_entry();
void overflow_entry();
void keyboard_entry();
void critical_error_entry();
}

namespace platform {

namespace {

constexpr uint16_t vector_table_segment = 0x0000;
constexpr uint16_t vector_size = 4;

uint16_t vector_offset(uint8_t number)
{
    return static_cast<uint16_t>(number * vector_size);
}

// In the order of platform::Handler.
void (*const handler_entries[])() = {
    divide_error_entry,
    non_maskable_entry,
    overflow_entry,
    keyboard_entry,
    critical_error_entry,
};

}  // namespace

FarAddress read_vector(uint8_t number)
{
    return dos_machine::far_load_dword(vector_table_segment, vector_offset(number));
}

void write_vector(uint8_t number, FarAddress handler)
{
    dos_machine::far_store_dword(vector_table_segment, vector_offset(number), handler);
}

FarAddress handler_address(Handler handler)
{
    uintptr_t entry = reinterpret_cast<uintptr_t>(handler_entries[static_cast<int>(handler)]);
    return far_address(dos_machine::program_segment(), static_cast<uint16_t>(entry));
}

}  // namespace platform
