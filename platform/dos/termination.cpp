/*
 * Swaps the PSP's terminate address for terminate_entry and keeps the parent's in
 * parent_terminate_address.
 */
#include "platform/dos/termination.h"

#include "platform/dos/far_memory.h"
#include "platform/machine.h"

extern "C" void terminate_entry();
extern "C" platform::FarAddress parent_terminate_address;

namespace dos_machine {

namespace {

constexpr uint16_t psp_terminate_address = 0x0A;

}  // namespace

void watch_termination()
{
    uint16_t psp = program_segment();
    // Read before the store below overwrites it; a second call would save the program's own entry.
    parent_terminate_address = far_load_dword(psp, psp_terminate_address);
    uint16_t entry = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(terminate_entry));
    far_store_dword(psp, psp_terminate_address, platform::far_address(psp, entry));
}

}  // namespace dos_machine
