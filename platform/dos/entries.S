# The entries of the process's interrupt handlers, whose far addresses
# platform::handler_address gives. Each calls into the core by a name of
# platform/upcalls.h but the keyboard entry, which only passes every key
# event on.
# The compiled code needs DS, ES and SS to be the program's segment and
# DF clear; an interrupt can come while DOS or the BIOS runs on a stack of
# its own, so an entry that finds a foreign SS moves to the program's
# interrupt stack before it calls the compiled code.

    .code16
    .text

    .set SLOT_NON_MASKABLE, 1 * 4       # in saved_vectors, by platform::Handler
    .set SLOT_KEYBOARD, 3 * 4
    .set SAVED_EAX, 28                  # in the frame of PUSHAL
    .set INTERRUPT_STACK_SIZE, 256

# Vectors 00h and 04h: the compiled handler raises its error and never
# returns, so the entry starts it afresh on the program's own stack, with
# interrupts enabled again.
    .globl divide_error_entry
divide_error_entry:
    movl $core_divide_error, %ebx
    jmp run_fatal_handler

    .globl overflow_entry
overflow_entry:
    movl $core_overflow, %ebx
run_fatal_handler:
    mov %cs, %ax
    mov %ax, %ds
    mov %ax, %es
    mov %ax, %ss
    movl $stack_top, %esp
    sti
    cld
    calll *%ebx

# Vector 09h: every key event goes on to the handler this one displaced.
    .globl keyboard_entry
keyboard_entry:
    ljmp *%cs:saved_vectors + SLOT_KEYBOARD

# Vector 02h: a coprocessor exception is handled here; any other cause goes
# on to the displaced handler, with every register as it came.
    .globl non_maskable_entry
non_maskable_entry:
    pushw %ds
    pushw %es
    pushal
    movl $core_float_exception, %ebx
    call call_handler
    test %al, %al
    popal
    popw %es
    popw %ds
    jz 1f
    iret
1:  ljmp *%cs:saved_vectors + SLOT_NON_MASKABLE

# Vector 24h: DOS passes the error code in the low byte of DI and the
# answers it allows in AH, and takes the answer from AL; every other
# register goes back as it came.
    .globl critical_error_entry
critical_error_entry:
    pushw %ds
    pushw %es
    pushal
    mov %di, %cx
    mov %ah, %ch
    movzwl %cx, %eax
    movl $core_critical_error, %ebx
    call call_handler
    mov %sp, %bp
    mov %al, SAVED_EAX(%bp)
    popal
    popw %es
    popw %ds
    iret

# The PSP's terminate address: DOS goes on here whenever the program ends,
# through function 4Ch or 00h, or when DOS ends it itself (Ctrl-C met in a
# DOS call, a critical error answered with "abort") while the handler set
# may still be installed. The program's memory is free by then, but nothing
# has run in it since. The entry lets the process frame give the set back,
# puts the parent's terminate address back into vector 22h, where DOS put
# this entry, and goes on there with every register as DOS set it up for
# the parent.
    .set TERMINATE_VECTOR, 0x22 * 4
    .globl terminate_entry
terminate_entry:
    pushfw
    pushal
    pushw %ds
    pushw %es
    mov %cs, %ax
    mov %ax, %ds
    mov %ax, %es
    movw %ss, parent_stack_segment
    movl %esp, parent_stack_pointer
    cli
    mov %ax, %ss
    movl $stack_top, %esp
    sti
    cld
    calll core_program_abandoned
    cli
    movw parent_stack_segment, %ss
    movl parent_stack_pointer, %esp
    xor %ax, %ax
    mov %ax, %es
    movl parent_terminate_address, %eax
    movl %eax, %es:TERMINATE_VECTOR
    popw %es
    popw %ds
    popal
    popfw
    ljmp *%cs:parent_terminate_address

# Calls the compiled function at EBX with the 32-bit argument EAX and
# returns with its AL; EAX, EBX, ECX, EDX and SI are not kept. It sets DS
# and ES to the program's segment, and runs the function on the interrupt
# stack unless SS is already the program's, as it is when the interrupt
# came while the program's own code ran.
call_handler:
    mov %cs, %si
    mov %si, %ds
    mov %si, %es
    mov %ss, %cx
    movl %esp, %edx
    cmp %si, %cx
    je 1f
    mov %si, %ss
    movl $interrupt_stack_top, %esp
1:  movzwl %sp, %esp
    pushl %ecx
    pushl %edx
    cld
    pushl %eax
    calll *%ebx
    popl %edx
    popl %edx
    popl %ecx
    mov %cx, %ss
    movl %edx, %esp
    ret

    .section .bss
    .balign 4
    .globl parent_terminate_address
parent_terminate_address:
    .skip 4
parent_stack_pointer:
    .skip 4
parent_stack_segment:
    .skip 2
    .balign 4
interrupt_stack:
    .skip INTERRUPT_STACK_SIZE
interrupt_stack_top:
