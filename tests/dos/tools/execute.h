// Load-and-execute for the test tools: the program at path (zero-ended)
// with the command tail at tail_offset in the tool's own segment (a count
// byte, the characters, a carriage return), the tool's environment and the
// file control blocks of its own PSP. The tool's block is shrunk to its own
// areas first, so that DOS has memory for the child.
#pragma once

#include "platform/dos/exec_parameters.h"
#include "platform/dos/far_memory.h"

#include <stdint.h>

extern "C" char program_paragraph_count[];

namespace dos_tools {

inline void shrink_to_own_areas()
{
    uint16_t own = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(program_paragraph_count));
    uint16_t function = 0x4A00;
    asm volatile("int $0x21" : "+a"(function) : "b"(own) : "cc", "memory");
}

// Early DOS versions return with SS:SP destroyed: they are kept in the code
// segment and put back.
inline void execute(const char* path, uint16_t tail_offset)
{
    constexpr uint16_t first_fcb = 0x5C;
    constexpr uint16_t second_fcb = 0x6C;
    static uint16_t saved_stack_segment;
    static uint32_t saved_stack_pointer;
    uint16_t segment = dos_machine::program_segment();
    dos_machine::ExecParameters parameters { 0, tail_offset, segment, first_fcb, segment, second_fcb, segment };
    uint16_t result = 0x4B00;
    const dos_machine::ExecParameters* block = &parameters;
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "movw %%ss, %%cs:%3\n\t"
                 "movl %%esp, %%cs:%4\n\t"
                 "int $0x21\n\t"
                 "movw %%cs:%3, %%ss\n\t"
                 "movl %%cs:%4, %%esp\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popl %%ebp"
                 : "+a"(result), "+d"(path), "+b"(block), "=m"(saved_stack_segment), "=m"(saved_stack_pointer)
                 : "m"(parameters)
                 : "ecx", "esi", "edi", "cc", "memory");
}

}  // namespace dos_tools
