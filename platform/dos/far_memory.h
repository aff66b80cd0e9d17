// Memory outside the program's own segment: the PSP and environment, the
// interrupt vector table and video memory, reached through FS. The compiled
// code keeps DS, ES and SS on the program's segment and never uses FS.
#pragma once

#include <stdint.h>

namespace dos_machine {

// In a .COM program every segment register starts at the PSP.
inline uint16_t program_segment()
{
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

// The offset of an object of the program, for a far address to it.
inline uint16_t program_offset(const void* object)
{
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(object));
}

inline uint8_t far_load_byte(uint16_t segment, uint16_t offset)
{
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset)));
    return value;
}

inline uint16_t far_load_word(uint16_t segment, uint16_t offset)
{
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
                 : "=r"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset)));
    return value;
}

inline void far_store_word(uint16_t segment, uint16_t offset, uint16_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovw %w1, %%fs:(%2)"
                 :
                 : "r"(segment), "r"(value), "r"(static_cast<uint32_t>(offset)));
}

// A doubleword in one instruction, so that no interrupt finds half of it.
inline uint32_t far_load_dword(uint16_t segment, uint16_t offset)
{
    uint32_t value;
    asm volatile("movw %w1, %%fs\n\tmovl %%fs:(%2), %0"
                 : "=r"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset)));
    return value;
}

inline void far_store_dword(uint16_t segment, uint16_t offset, uint32_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovl %1, %%fs:(%2)"
                 :
                 : "r"(segment), "r"(value), "r"(static_cast<uint32_t>(offset)));
}

}  // namespace dos_machine
