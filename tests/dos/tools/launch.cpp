// LAUNCH.COM [/H] [/Bn] PROGRAM: runs PROGRAM (a path, no arguments) as its
// child, in memory laid out as a test needs it, and ends when it has ended.
//   /H   a hole below the program: a block of a little less than half the
//        free memory, freed again, below a one-paragraph block that LAUNCH
//        keeps while the program runs. DOS gives the program the larger
//        stretch above, and a child it starts once it has shrunk its block
//        finds the hole the largest free block, as after resident programs
//        that came and went.
//   /Bn  a Ctrl-C at the program's n-th DOS call (1 to 9) after its first
//        child has ended: LAUNCH's own INT 21h handler puts it into the
//        keyboard buffer right before DOS gets that call, and, with BREAK
//        ON, DOS meets it there. While the program runs, INT 23h holds a
//        handler that ends it through function 4Ch, as DOS's own does, in
//        place of the one of the interpreter that started LAUNCH (FreeCOM's
//        goes on).
#include "platform/dos/far_memory.h"
#include "tests/dos/tools/execute.h"

#include <stdint.h>

extern "C" void ending_break_handler();
extern "C" void dos_call_handler();

[[gnu::used]] constinit uint32_t parent_dos_handler asm("parent_dos_handler") = 0;
// Load-and-execute calls seen: LAUNCH's own, then the program's first.
[[gnu::used]] constinit volatile uint16_t executions_seen asm("executions_seen") = 0;
// The DOS calls still to come before the Ctrl-C; 0 while none is to come.
[[gnu::used]] constinit volatile uint16_t calls_before_break asm("calls_before_break") = 0;
[[gnu::used]] constinit volatile uint16_t break_at_call asm("break_at_call") = 0;

asm(".pushsection .text\n"
    ".code16\n"
    "ending_break_handler:\n"
    "    movw $0x4C00, %ax\n"
    "    int $0x21\n"
    "dos_call_handler:\n"
    "    cmpw $0, %cs:calls_before_break\n"
    "    je 2f\n"
    "    decw %cs:calls_before_break\n"
    "    jnz 1f\n"
    "    pushw %ax\n"
    "    pushw %cx\n"
    "    movw $0x0500, %ax\n"
    "    movw $0x2E03, %cx\n"
    "    int $0x16\n"
    "    popw %cx\n"
    "    popw %ax\n"
    "1:  ljmp *%cs:parent_dos_handler\n"
    "2:  cmpw $0x4B00, %ax\n"
    "    jne 1b\n"
    "    incw %cs:executions_seen\n"
    "    cmpw $2, %cs:executions_seen\n"
    "    jne 1b\n"
    "    pushfw\n"
    "    lcall *%cs:parent_dos_handler\n"
    "    pushw %ax\n"
    "    movw %cs:break_at_call, %ax\n"
    "    movw %ax, %cs:calls_before_break\n"
    "    popw %ax\n"
    "    lret $2\n"
    ".code16gcc\n"
    ".popsection");

namespace {

constexpr uint16_t allocate = 0x4800;
constexpr uint16_t release = 0x4900;
constexpr uint16_t resize = 0x4A00;
constexpr uint16_t terminate = 0x4C00;
constexpr uint16_t all_of_memory = 0xFFFF;
constexpr uint16_t tail_count = 0x80;
constexpr uint16_t break_vector_offset = 0x23 * 4;
constexpr uint16_t dos_vector_offset = 0x21 * 4;
// What the stretch above the stopper has more than the hole: more than the
// environments DOS puts into the hole, less than the program lends away.
constexpr uint16_t stretch_above_more = 0x0100;

char path[80];
// The child's empty command tail: the count, the carriage return.
const uint8_t empty_tail[2] = { 0, 0x0D };

uint8_t tail_byte(uint16_t index)
{
    return dos_machine::far_load_byte(dos_machine::program_segment(), static_cast<uint16_t>(tail_count + 1 + index));
}

// The segment of the new block, or 0.
uint16_t allocate_block(uint16_t paragraphs)
{
    uint16_t result = allocate;
    uint16_t size = paragraphs;
    bool failed;
    asm volatile("int $0x21" : "+a"(result), "+b"(size), "=@ccc"(failed) : : "memory");
    return failed ? 0 : result;
}

uint16_t largest_block()
{
    uint16_t result = allocate;
    uint16_t size = all_of_memory;
    asm volatile("int $0x21" : "+a"(result), "+b"(size) : : "cc", "memory");
    return size;
}

void release_block(uint16_t segment)
{
    uint16_t function = release;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es"
                 : "+a"(function)
                 : "r"(segment)
                 : "cc", "memory");
}

void resize_block(uint16_t segment, uint16_t paragraphs)
{
    uint16_t function = resize;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es"
                 : "+a"(function)
                 : "r"(segment), "b"(paragraphs)
                 : "cc", "memory");
}

// The stopper takes all that lies above the hole and then shrinks to one
// paragraph: a small block allocated as it is would go into the first gap
// lower down.
void make_hole()
{
    uint16_t free_memory = largest_block();
    uint16_t hole = allocate_block(static_cast<uint16_t>((free_memory - 2 - stretch_above_more) / 2));
    uint16_t stopper = allocate_block(largest_block());
    resize_block(stopper, 1);
    release_block(hole);
}

uint32_t far_address_of(void (*code)())
{
    return static_cast<uint32_t>(dos_machine::program_segment()) << 16
        | dos_machine::program_offset(reinterpret_cast<const void*>(code));
}

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    uint8_t count = dos_machine::far_load_byte(dos_machine::program_segment(), tail_count);
    bool hole = false;
    uint16_t at = 0;
    uint16_t length = 0;
    while (at < count) {
        uint8_t c = tail_byte(at++);
        if (c == '/' && at < count) {
            uint8_t option = tail_byte(at++);
            hole = hole || option == 'H' || option == 'h';
            if ((option == 'B' || option == 'b') && at < count) {
                break_at_call = static_cast<uint16_t>(tail_byte(at++) - '0');
            }
        } else if (c != ' ' && length < sizeof path - 1) {
            path[length++] = static_cast<char>(c);
        }
    }
    path[length] = 0;

    dos_tools::shrink_to_own_areas();
    if (hole) {
        make_hole();
    }
    uint32_t parent_break = dos_machine::far_load_dword(0, break_vector_offset);
    parent_dos_handler = dos_machine::far_load_dword(0, dos_vector_offset);
    if (break_at_call != 0) {
        asm volatile("cli");
        dos_machine::far_store_dword(0, break_vector_offset, far_address_of(ending_break_handler));
        dos_machine::far_store_dword(0, dos_vector_offset, far_address_of(dos_call_handler));
        asm volatile("sti");
    }
    dos_tools::execute(path, dos_machine::program_offset(empty_tail));
    asm volatile("cli");
    dos_machine::far_store_dword(0, dos_vector_offset, parent_dos_handler);
    dos_machine::far_store_dword(0, break_vector_offset, parent_break);
    asm volatile("sti");
    asm volatile("int $0x21" : : "a"(terminate));
    __builtin_unreachable();
}
