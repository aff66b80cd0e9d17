# The program's first instructions. Up to the processor check they must run
# on every processor of the PC family, so they are written for the 8086
# alone. They tell the processor class; below a 386, which the compiled code
# needs for its 32-bit operands, a message goes to the screen at the cursor
# and the program ends as a failed start-up check ends it, through DOS
# function 00h (no vector has been taken over yet). The same happens when the
# memory block DOS gave the program does not hold its variables and stack,
# before anything is written there; the version check still comes first
# then, as in the core's own order of checks, so that a DOS 1 with too
# little memory gets the version message. Otherwise the variables are cleared, the
# program moves to its own stack at the end of its image, which also clears
# the upper half of ESP, and calls program_main. No global constructor is
# run: every variable of the program is constant-initialised.

    .code16
    .set PROCESSOR_80286, 2
    .set PROCESSOR_80386, 3
    .set FLAGS_TOP_NIBBLE, 0xF000
    .set PSP_MEMORY_TOP, 0x02       # the segment just above the program's block
    .set DOS_GET_VERSION, 0x30      # AH: AL = the major version, 0 on DOS 1
    .set LOWEST_DOS_MAJOR, 2
    .set MESSAGE_CHARS, 0           # the core's StartUpMessage: the text's
    .set MESSAGE_LENGTH, 4          # 32-bit address, then its 16-bit length
    .section .startup, "ax"
    .globl start
start:
    cld
    call tell_processor
    cmp $PROCESSOR_80386, %al
    jb too_old
    mov %al, %dl
    mov PSP_MEMORY_TOP, %ax
    mov %cs, %bx
    sub %bx, %ax
    cmp $program_paragraph_count, %ax
    jb too_big
    mov $bss_start, %di
    mov $bss_end, %cx
    sub %di, %cx
    xor %al, %al
    rep stosb
    mov %dl, processor_found
    movl $stack_top, %esp
    calll program_main

too_old:
    mov $processor_message, %si
    mov $processor_message_length, %cx
    jmp fail
too_big:
    mov $DOS_GET_VERSION, %ah
    int $0x21                       # also changes BX and CX
    mov $core_memory_message, %bx
    cmp $LOWEST_DOS_MAJOR, %al
    jae 1f
    mov $core_version_message, %bx
1:  mov MESSAGE_CHARS(%bx), %si
    mov MESSAGE_LENGTH(%bx), %cx
fail:
    push %cx
    mov $0x0F, %ah                  # BH = the active display page
    int $0x10
    pop %cx
1:  lodsb
    mov $0x0E, %ah                  # teletype: one character at the cursor
    push %si
    push %cx
    int $0x10
    pop %cx
    pop %si
    loop 1b
    mov $0x00, %ah                  # terminate; CS holds the PSP's segment
    int $0x21

# AL = the processor class, in the order of platform::ProcessorClass. The
# 8086 and 80186 keep bits 12 to 15 of FLAGS set, the 80286 keeps them
# clear in real mode, and the 386 lets a program change them. The 80186
# uses only the low five bits of a shift count, the 8086 the whole count.
tell_processor:
    pushf
    pushf
    pop %ax
    and $~FLAGS_TOP_NIBBLE, %ax
    push %ax
    popf
    pushf
    pop %ax
    and $FLAGS_TOP_NIBBLE, %ax
    cmp $FLAGS_TOP_NIBBLE, %ax
    jne 2f
    mov $33, %cl
    mov $1, %ax
    shl %cl, %ax                    # 8086: 0; 80186: shifted by one place, 2
    shr %ax                         # 8086: 0; 80186: 1
    jmp 3f
2:  pushf
    pop %ax
    or $FLAGS_TOP_NIBBLE, %ax
    push %ax
    popf
    pushf
    pop %ax
    test $FLAGS_TOP_NIBBLE, %ax
    mov $PROCESSOR_80286, %al
    jz 3f
    mov $PROCESSOR_80386, %al
3:  popf
    ret

processor_message:
    .ascii "Requires an 80386 or later"
    .set processor_message_length, . - processor_message

# The processor class found, for platform::processor_class.
    .section .bss
    .globl processor_found
processor_found:
    .skip 1
