// The machine as the core sees it: the services of the IBM PC, its BIOS and
// DOS that the utility uses, one function per service. The core reaches the
// machine through nothing else but the contracts beside this header
// (argument_block.h, dos_errors.h), which are freestanding like it.
//
// Every back-end implements all of it (platform/README.md names them), each
// service in a file of the same name, and calls up into the core only
// through platform/upcalls.h. Names and units follow the PC: rows and columns
// counted from 0 as the BIOS counts them, lengths in paragraphs of 16 bytes,
// far addresses as the vector table holds them.
#pragma once

#include <stdint.h>

namespace platform {

// A real-mode far address as a vector table entry holds it: the segment in
// the high word, the offset in the low word.
using FarAddress = uint32_t;

constexpr FarAddress far_address(uint16_t segment, uint16_t offset)
{
    return (static_cast<uint32_t>(segment) << 16) | offset;
}

// ---------------------------------------------------------------------------
// Processor and interrupts

enum class ProcessorClass : uint8_t {
    intel_8086,
    intel_80186,
    intel_80286,
    intel_80386_or_later,
};

ProcessorClass processor_class();

// The interrupt flag as it stood before, to be handed back to restore_interrupts.
enum class InterruptState : uint8_t { disabled, enabled };

InterruptState disable_interrupts();
void restore_interrupts(InterruptState before);

// One byte from an I/O port (IN AL, DX).
uint8_t read_port(uint16_t port);

// ---------------------------------------------------------------------------
// The interrupt vector table: 256 far addresses at 0000:0000, read and
// written directly. The caller disables interrupts around a change.

FarAddress read_vector(uint8_t number);
void write_vector(uint8_t number, FarAddress handler);

// The handlers the process installs. handler_address gives the far address
// of the back-end's entry for each; the entry calls into the core through
// platform/upcalls.h.
enum class Handler : uint8_t {
    divide_error,    // vector 00h
    non_maskable,    // vector 02h
    overflow,        // vector 04h
    keyboard,        // vector 09h
    critical_error,  // vector 24h
};

constexpr int handler_count = 5;

FarAddress handler_address(Handler handler);

// ---------------------------------------------------------------------------
// Video BIOS (INT 10h) and video memory

struct VideoState {
    uint8_t mode;         // AH=0Fh: AL
    uint8_t columns;      // AH=0Fh: AH
    uint8_t active_page;  // AH=0Fh: BH
};

struct CursorState {
    uint8_t row;     // 0-based
    uint8_t column;  // 0-based
    uint16_t shape;  // CH = start line (bit 5 set: hidden), CL = end line
};

VideoState video_get_state();                                               // AH=0Fh
void video_set_mode(uint8_t mode);                                          // AH=00h
CursorState video_get_cursor(uint8_t page);                                 // AH=03h
void video_set_cursor_position(uint8_t page, uint8_t row, uint8_t column);  // AH=02h
void video_set_cursor_shape(uint16_t shape);                                // AH=01h
void video_set_border(uint8_t colour);                                      // AH=0Bh, BH=00h
// AX=1002h: all sixteen palette registers and the overscan register, in that order.
void video_set_palette_registers(const uint8_t (&registers)[17]);
// AH=12h, BL=10h: BL as the BIOS leaves it; 10h (unchanged) means no EGA or VGA.
uint8_t video_ega_information();
// AX=1A00h: AL in the high byte (1Ah when the call is supported), the active
// display code (BL) in the low byte.
uint16_t video_display_combination();
// AH=0Eh: one character written at the cursor, the cursor advanced.
void video_teletype(uint8_t character);

// A cell of text video memory: the character in the low byte, the attribute
// in the high byte. Segment B800h in the colour modes, B000h in mode 7.
void video_memory_store(uint16_t segment, uint16_t offset, uint16_t cell);
uint16_t video_memory_load(uint16_t segment, uint16_t offset);
// count cells stored one after the other from offset on, as that many
// single stores would.
void video_memory_store_cells(uint16_t segment, uint16_t offset, const uint16_t* cells, uint16_t count);

// The CRT status port of the colour adapters; bit 0 is set during a
// horizontal retrace.
constexpr uint16_t crt_status_port = 0x3DA;
constexpr uint8_t crt_status_horizontal_retrace = 0x01;

// ---------------------------------------------------------------------------
// DOS (INT 21h) and the program segment prefix

struct DosVersion {
    uint8_t major;
    uint8_t minor;
};

DosVersion dos_get_version();  // AH=30h

// A byte of the PSP, offset from its start: the command tail's count at 80h,
// its characters from 81h.
uint8_t psp_read(uint16_t offset);

// A byte of the environment block, whose segment stands at offset 2Ch of the PSP.
uint8_t environment_read(uint16_t offset);

// The size, in paragraphs from the PSP, of the program's own areas: code,
// stack, variables and string space. Memory above it is what a child gets.
uint16_t program_paragraphs();

struct ResizeResult {
    uint16_t error;    // 0, or DOS's error code (8: not enough memory)
    uint16_t largest;  // with error 8: the largest size DOS would grant
};

ResizeResult dos_resize_block(uint16_t paragraphs);  // AH=4Ah, ES = PSP

// AX=4B00h: runs the program at path (zero-ended) with the command tail of
// argument_block (contracts/argument_block.h), the process's own
// environment and no file control blocks, and returns when it has ended:
// 0, or DOS's error code for a refused start. A critical error met while the
// child runs reaches the handler in vector 24h before this returns.
uint16_t dos_execute(const char* path, const uint8_t* argument_block);

// DOS's memory chain: the memory control blocks that DOS keeps in front of
// every block it hands out, one paragraph each, from the first (found
// through the list of lists, AH=52h: the word in front of it) to the one
// marked last. A block's paragraphs follow its control block, and the next
// control block follows them. A hosted system, whose memory DOS does not
// keep, has no chain.
struct MemoryChainStart {
    enum class Known : uint8_t { no, yes } known;
    uint16_t first;  // the segment of the first control block, meaningful only when known
};

MemoryChainStart dos_memory_chain_start();

struct MemoryControlBlock {
    uint8_t kind;         // 'M', or 'Z' for the last block; anything else: no control block there
    uint16_t owner;       // the PSP of the program the block belongs to; 0: free
    uint16_t paragraphs;  // the block's size, its control block not counted
};

constexpr uint8_t memory_block_middle = 'M';
constexpr uint8_t memory_block_last = 'Z';
constexpr uint16_t memory_block_free = 0;

// The control block as it stands in the paragraph at segment.
MemoryControlBlock dos_memory_control_block(uint16_t segment);

// AX=4300h: the attributes of the file or folder that path (zero-ended)
// names, found without opening anything. A critical error met during the call
// reaches the handler in vector 24h before this returns.
struct AttributesResult {
    uint16_t error;       // 0, or DOS's error code (2: no such file, 3: no such path)
    uint16_t attributes;  // CX, meaningful only without an error
};

constexpr uint16_t attribute_hidden = 0x02;
constexpr uint16_t attribute_system = 0x04;
constexpr uint16_t attribute_volume_label = 0x08;
constexpr uint16_t attribute_directory = 0x10;
// Bit 6 marks a device, never an entry of a folder on disk.
constexpr uint16_t attribute_device = 0x40;

AttributesResult dos_get_attributes(const char* path);

// A file's size in bytes: DOS's FAT holds 32 bits of it, a hosted system
// gives it in full.
using FileSize = uint64_t;

// AH=4Eh, with the process's own disk transfer area (AH=1Ah): the first
// entry that path (zero-ended, no wildcards) names, found without opening
// anything, with CX = attribute_directory | attribute_hidden |
// attribute_system so that folders are found too and volume labels are not.
// Only a name that stands for data is found: a symbolic link that leads
// nowhere is "no such file" here, though get-attributes finds it. A critical
// error met during the call reaches the handler in vector 24h before this
// returns.
struct FindResult {
    uint16_t error;      // 0, or DOS's error code (2, 3 and 18: nothing found)
    uint8_t attributes;  // the entry's attribute byte, meaningful only without an error
    FileSize size;       // the entry's size in bytes, likewise
};

FindResult dos_find_first(const char* path);

// AH=4Fh: the next entry of the search that dos_find_first began. DOS finds
// a name without wildcards once; a case-sensitive host may hold it in two
// spellings (kenemy.dat and KENEMY.DAT), and finds the second here.
FindResult dos_find_next();

// Whether two names of the current folder stand for one file. This is no
// DOS function, so the names come as the core counts them, not zero-ended:
// DOS has no links and answers "different"; a hosted system compares what
// both names lead to. Two entries of the folder that are one file (a hard
// link: removing either name loses nothing) are two_names; names that lead
// to one file through a symbolic link are through_a_link. A name that is
// missing is never the same as another. A name that cannot be looked at for
// a reason of the device is not_known, its critical error (general failure)
// delivered as DOS's own look-ups deliver it.
enum class Sameness : uint8_t { different, two_names, through_a_link, not_known };

struct CountedName {
    const char* chars;
    uint16_t length;
};

Sameness same_file(CountedName first, CountedName second);

// AH=36h, DL=0 (the current drive): the free space in bytes, as sectors per
// cluster (AX) times free clusters (BX) times bytes per sector (CX). A
// hosted system, whose file system DOS cannot see, does not know it.
struct FreeSpace {
    enum class Known : uint8_t { no, yes } known;
    uint32_t bytes;  // meaningful only when known
};

FreeSpace dos_free_space();

// AH=0Dh: DOS writes the sectors it holds in its buffers and forgets them,
// so that the next look-up reads the folder from the disk itself. A write
// that fails meanwhile reaches the handler in vector 24h before this
// returns. A hosted system keeps no such buffers of its own.
void dos_flush_buffers();

// The error report of number, raised at the statement whose counter is
// call_site, has just been written, and the process ends next. DOS and the
// simulated PC keep return code 0 whatever the outcome; a hosted system takes
// it for its exit status and a sentence of its own, chosen by the number and
// the statement.
void process_error_reported(uint16_t number, uint16_t call_site);

[[noreturn]] void dos_terminate(uint8_t return_code);  // AH=4Ch
[[noreturn]] void dos_terminate_plain();               // AH=00h

// ---------------------------------------------------------------------------
// BIOS time of day (INT 1Ah, AH=00h): ticks since midnight.

uint32_t bios_read_ticks();

// ---------------------------------------------------------------------------
// The numeric coprocessor. Values are IEEE doubles carried as bit patterns,
// so that the core itself needs no floating-point type. Each operation rounds
// to nearest, ties to even, and reports the IEEE exceptions it raised.

using DoubleBits = uint64_t;

enum FpuException : uint8_t {
    fpu_invalid = 0x01,
    fpu_divide_by_zero = 0x04,
    fpu_overflow = 0x08,
    fpu_underflow = 0x10,
    fpu_inexact = 0x20,
};

bool fpu_present();
void fpu_reset();  // FINIT
void fpu_wait();   // FWAIT: until the unit has finished

struct FpuResult {
    DoubleBits value;
    uint8_t exceptions;  // FpuException bits
};

struct FpuInt16Result {
    int16_t value;  // meaningful only without fpu_invalid
    uint8_t exceptions;
};

struct FpuSingleResult {
    uint32_t bits;  // meaningful only without fpu_overflow or fpu_invalid
    uint8_t exceptions;
};

// The operations' signatures, written once: the coprocessor's functions
// below, the emulation of random/float_emulation.h and the build machine's
// arithmetic of platform/hosted/fpu_arithmetic.h are declared with them, and
// the table of the unit in use (random/float_unit.h) points to them. The
// build machine's arithmetic uses the hosted library's floating point and
// has no place in the DOS build, whose coprocessor is platform/dos/fpu.cpp.
using FpuFromInt32 = DoubleBits(int32_t value);
using FpuTwoOperands = FpuResult(DoubleBits left, DoubleBits right);
using FpuOneOperand = FpuResult(DoubleBits value);
using FpuStoreInt16 = FpuInt16Result(DoubleBits value);
using FpuToSingle = FpuSingleResult(DoubleBits value);

FpuFromInt32 fpu_from_int32;
FpuTwoOperands fpu_multiply;
FpuTwoOperands fpu_add;
FpuOneOperand fpu_floor;
FpuStoreInt16 fpu_store_int16;  // FISTP word, to nearest
FpuToSingle fpu_to_single;      // FSTP dword

}  // namespace platform
