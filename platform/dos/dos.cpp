// DOS (INT 21h) and the program segment prefix.
#include "platform/dos/exec_parameters.h"
#include "platform/dos/far_memory.h"
#include "platform/machine.h"

// The size of the program's own areas, code, variables and its stack, in
// paragraphs from the PSP: a symbol of the linker script, whose address is
// the number.
extern "C" char program_paragraph_count[];

namespace platform {

namespace {

constexpr uint16_t get_version = 0x3000;
constexpr uint16_t resize_block = 0x4A00;
constexpr uint16_t load_and_execute = 0x4B00;
constexpr uint16_t terminate_with_code = 0x4C00;
constexpr uint16_t terminate_plain = 0x0000;

constexpr uint16_t psp_environment_segment = 0x2C;
constexpr uint16_t inherit_environment = 0;

// DOS copies both file control blocks into the child's PSP: these say
// "no drive, no name".
constexpr uint8_t empty_fcb[16] = { 0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ' };

// Early DOS versions return from load-and-execute with SS:SP destroyed:
// the call keeps them here and puts them back before anything else.
[[gnu::used]] constinit uint16_t exec_stack_segment asm("exec_stack_segment") = 0;
[[gnu::used]] constinit uint32_t exec_stack_pointer asm("exec_stack_pointer") = 0;

}  // namespace

DosVersion dos_get_version()
{
    uint16_t version = get_version;
    asm volatile("int $0x21" : "+a"(version) : : "ebx", "ecx", "cc");
    return DosVersion { static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8) };
}

uint8_t psp_read(uint16_t offset)
{
    return dos_machine::far_load_byte(dos_machine::program_segment(), offset);
}

uint8_t environment_read(uint16_t offset)
{
    uint16_t environment = dos_machine::far_load_word(dos_machine::program_segment(), psp_environment_segment);
    return dos_machine::far_load_byte(environment, offset);
}

uint16_t program_paragraphs()
{
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(program_paragraph_count));
}

// The block is the program's own, whose segment is the PSP's.
ResizeResult dos_resize_block(uint16_t paragraphs)
{
    uint16_t result = resize_block;
    uint16_t size = paragraphs;
    bool failed;
    asm volatile("pushw %%es\n\t"
                 "pushw %%cs\n\t"
                 "popw %%es\n\t"
                 "int $0x21\n\t"
                 "popw %%es"
                 : "+a"(result), "+b"(size), "=@ccc"(failed)
                 :
                 : "memory");
    if (!failed) {
        return ResizeResult { 0, 0 };
    }
    return ResizeResult { result, size };
}

uint16_t dos_execute(const char* path, const uint8_t* argument_block)
{
    uint16_t segment = dos_machine::program_segment();
    uint16_t fcb = dos_machine::program_offset(empty_fcb);
    dos_machine::ExecParameters parameters {
        inherit_environment,
        dos_machine::program_offset(argument_block),
        segment,
        fcb,
        segment,
        fcb,
        segment,
    };
    uint16_t result = load_and_execute;
    const dos_machine::ExecParameters* block = &parameters;
    bool refused;
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "movw %%ss, %%cs:exec_stack_segment\n\t"
                 "movl %%esp, %%cs:exec_stack_pointer\n\t"
                 "int $0x21\n\t"
                 "movw %%cs:exec_stack_segment, %%ss\n\t"
                 "movl %%cs:exec_stack_pointer, %%esp\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popl %%ebp"
                 : "+a"(result), "+d"(path), "+b"(block), "=@ccc"(refused)
                 : "m"(parameters)
                 : "ecx", "esi", "edi", "memory");
    return refused ? result : 0;
}

// DOS learns nothing of the outcome: the return code stays 0.
void process_error_reported(uint16_t, uint16_t)
{
}

void dos_terminate(uint8_t return_code)
{
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(terminate_with_code | return_code)));
    __builtin_unreachable();
}

// Function 00h needs CS to be the PSP's segment, as it is in a .COM program.
void dos_terminate_plain()
{
    asm volatile("int $0x21" : : "a"(terminate_plain));
    __builtin_unreachable();
}

}  // namespace platform
