// NOFPU.COM: makes the PC look as if it had no numeric coprocessor. It sets
// CR0.EM, so that every x87 instruction raises exception 7, and stays
// resident with an INT 07h handler that steps over the faulting instruction
// without carrying it out: FNINIT and FNSTSW then leave memory as it was, as
// on a PC without a coprocessor. MP is cleared, so that WAIT goes through.
// The handler counts the instructions it skipped in the word at 0040:00F0
// of the BIOS's inter-application area (FPU.COM D writes it out).
#include <stdint.h>

extern "C" char program_paragraph_count[];
extern "C" void skip_x87_instruction();

// The handler reads the instruction at CS:IP on its stack: prefixes, the
// D8h-DFh opcode, the ModRM byte, a SIB byte with 32-bit addressing, and the
// displacement that the addressing form carries; IP then points behind it.
asm(R"(
    .code16
    .text
    .globl skip_x87_instruction
skip_x87_instruction:
    push %bp
    mov %sp, %bp
    push %ax
    push %bx
    push %cx
    push %si
    push %ds
    xor %ax, %ax
    mov %ax, %ds
    incw 0x4F0
    lds 2(%bp), %si
    xor %cx, %cx                # CL = 1 after an address-size prefix
1:  lodsb
    cmp $0x67, %al
    jne 2f
    mov $1, %cl
    jmp 1b
2:  cmp $0x66, %al
    je 1b
    cmp $0x26, %al
    je 1b
    cmp $0x2E, %al
    je 1b
    cmp $0x36, %al
    je 1b
    cmp $0x3E, %al
    je 1b
    cmp $0x64, %al
    je 1b
    cmp $0x65, %al
    je 1b
    cmp $0x9B, %al
    je 1b
    lodsb                       # the ModRM byte behind the opcode
    mov %al, %bh
    and $7, %bh                 # BH = r/m
    mov %al, %bl
    shr $6, %bl                 # BL = mod
    cmp $3, %bl
    je 9f
    test %cl, %cl
    jnz 5f
    cmp $0, %bl                 # 16-bit addressing
    jne 3f
    cmp $6, %bh
    jne 9f
    add $2, %si
    jmp 9f
3:  cmp $1, %bl
    jne 4f
    inc %si
    jmp 9f
4:  add $2, %si
    jmp 9f
5:  cmp $4, %bh                 # 32-bit addressing
    jne 6f
    lodsb
    and $7, %al                 # the SIB byte's base
    cmp $0, %bl
    jne 7f
    cmp $5, %al
    jne 9f
    add $4, %si
    jmp 9f
6:  cmp $0, %bl
    jne 7f
    cmp $5, %bh
    jne 9f
    add $4, %si
    jmp 9f
7:  cmp $1, %bl
    jne 8f
    inc %si
    jmp 9f
8:  cmp $2, %bl
    jne 9f
    add $4, %si
9:  mov %si, 2(%bp)
    pop %ds
    pop %si
    pop %cx
    pop %bx
    pop %ax
    pop %bp
    iret
    .code16gcc
)");

namespace {

constexpr uint16_t set_vector_7 = 0x2507;
constexpr uint16_t keep_resident = 0x3100;
constexpr uint32_t cr0_monitor = 0x02;
constexpr uint32_t cr0_emulation = 0x04;

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    asm volatile("pushw %%fs\n\txorw %%ax, %%ax\n\tmovw %%ax, %%fs\n\tmovw $0, %%fs:0x4F0\n\tpopw %%fs"
                 :
                 :
                 : "eax", "memory");
    asm volatile("int $0x21"
                 :
                 : "a"(set_vector_7), "d"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(skip_x87_instruction)))
                 : "cc", "memory");
    uint32_t control;
    asm volatile("movl %%cr0, %0" : "=r"(control));
    control = (control | cr0_emulation) & ~cr0_monitor;
    asm volatile("movl %0, %%cr0" : : "r"(control));
    asm volatile(
        "int $0x21"
        :
        : "a"(keep_resident), "d"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(program_paragraph_count))));
    __builtin_unreachable();
}
