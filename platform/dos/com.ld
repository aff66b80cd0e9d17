/* A DOS .COM: one segment, loaded at 100h behind the PSP. The start-up
   comes first; the program's stack ends its own areas, whose size in
   paragraphs from the PSP is program_paragraph_count. The linker writes an
   ELF image, whose loaded bytes (objcopy -O binary) are the program. */
OUTPUT_FORMAT(elf32-i386)
SECTIONS
{
    . = 0x100;
    .text : { *(.startup) *(.text .text.*) }
    .data : { *(.rodata .rodata.*) *(.data .data.*) }
    .bss (NOLOAD) : {
        bss_start = .; *(.bss .bss.* COMMON) bss_end = .;
        . = ALIGN(16); . += 1024; stack_top = .;
    }
    program_end = .;
    program_paragraph_count = (program_end + 15) >> 4;
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
