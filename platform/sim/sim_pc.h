// The simulated PC: an IBM PC with its BIOS and DOS, reduced to what the
// utility uses, for the tests. A test builds a Machine, sets it up, runs core
// code on it with run(), and then looks at cells, attributes, the cursor, the
// vector table and memory.
//
// One Machine is current at a time: the platform functions of
// platform/machine.h act on it. It is hosted code and may use the standard
// library freely.
#pragma once

#include "platform/machine.h"

#include <csetjmp>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class Adapter { mda, cga, ega, vga, mcga };

// How a run ended.
enum class Ending {
    terminate_with_code,  // INT 21h function 4Ch
    terminate_plain,      // INT 21h function 00h
    body_returned,        // the body returned without ending through DOS; the test has failed
    ended_by_break,       // DOS ended the process on a Ctrl-C met in a DOS call (break_in_dos_calls)
};

struct RunResult {
    Ending ending;
    uint8_t return_code;  // 0 after function 00h
};

// Far addresses of the system's own handlers: vector n holds
// far_address(system_handler_segment, n * 4) when a Machine is made.
constexpr uint16_t system_handler_segment = 0xF000;

// The process's segment, its PSP's, where its handler entries stand too.
constexpr uint16_t program_segment = 0x1234;

// A memory control block of DOS's memory chain, at its segment.
struct MemoryBlock {
    uint16_t segment;
    uint8_t kind;  // platform::memory_block_middle or memory_block_last
    uint16_t owner;
    uint16_t paragraphs;
};

// One child program started through dos_execute, as the child hook sees it.
struct Child {
    std::string path;                     // the zero-ended path, without its zero
    std::vector<uint8_t> argument_block;  // count byte, the characters, up to and including the carriage return and the
                                          // zero byte behind it
    uint16_t block_paragraphs;            // the parent's memory block while the child runs
    // What the hook returns: 0 when the child ran, or DOS's error code for a refused start.
};

// Orders names as DOS compares them: letters without regard to their case.
struct DosNameOrder {
    bool operator()(const std::string& left, const std::string& right) const;
};

using Folder = std::map<std::string, uint16_t, DosNameOrder>;

// One store into video memory, in order.
struct VideoStore {
    uint16_t segment;
    uint16_t offset;
    uint16_t cell;
    // The store came after a read of the CRT status port that showed a
    // horizontal retrace, with interrupts disabled from that read to the store.
    bool during_retrace;
};

class Machine {
public:
    Machine();   // becomes the current machine
    ~Machine();  // the previous machine (if any) is current again
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // ---- Set-up, before run()
    Adapter adapter = Adapter::vga;
    platform::ProcessorClass processor = platform::ProcessorClass::intel_80386_or_later;
    bool coprocessor = true;
    platform::DosVersion dos_version { 5, 0 };
    uint16_t program_paragraphs = 0x1000;    // what platform::program_paragraphs reports
    uint16_t available_paragraphs = 0x9000;  // the largest block DOS grants the process
    uint16_t block_paragraphs = 0x1000;      // the process's block as DOS started it (a .COM gets all: set as you need)
    uint32_t ticks = 0;                      // BIOS tick count since midnight

    // Sets the video mode as the BIOS would (mode 0-3 or 7), with its page 0
    // blank in attribute 07h, the cursor at 0,0 with the mode's usual shape
    // (0607h in colour modes, 0B0Ch in mode 7), visible.
    void set_video_mode(uint8_t mode);
    void set_active_page(uint8_t page);
    void set_cursor(uint8_t page, uint8_t row, uint8_t column);  // 0-based
    void set_cursor_shape(uint16_t shape);

    // The command tail exactly as DOS puts it into the PSP: the count byte is
    // bytes.size() (at most 127), the carriage return is added.
    void set_command_tail(const std::string& bytes);
    // The environment block from entries ("NAME=value"), each ended by a zero
    // byte, the block closed by an empty entry.
    void set_environment(const std::vector<std::string>& entries);
    // The environment block byte for byte, for malformed blocks.
    void set_environment_bytes(const std::vector<uint8_t>& bytes);

    // Called by dos_execute. The hook may move the cursor, write on the
    // screen, call critical_error(), change folder and return a DOS error code.
    std::function<uint16_t(Child&)> child_hook;

    // The current folder as dos_get_attributes sees it: each name with its
    // attributes (platform::attribute_directory for a folder). Names match
    // whatever the case of their letters, as on DOS; a name with a drive or
    // a folder in it names nothing here (error 3).
    Folder folder;
    // Names whose lookup meets a critical error: dos_get_attributes raises
    // INT 24h with DI = the code, then fails with error 1Fh (general failure).
    Folder critical_lookups;
    // What find first (AH=4Eh) adds to that: each file's size (0 when not
    // given), the names that stand for no data (a link that leads nowhere:
    // get-attributes finds them, find first does not), the names that find
    // next (AH=4Fh) finds a second time in another spelling, as on a
    // case-sensitive host, and the pairs of names that are one file: through
    // a symbolic link, or as two entries of the folder (a hard link).
    std::map<std::string, platform::FileSize, DosNameOrder> sizes;
    std::vector<std::string> names_without_data;
    std::vector<std::string> second_spellings;
    std::vector<std::pair<std::string, std::string>> same_files;
    std::vector<std::pair<std::string, std::string>> hard_links;
    // The drive's free space as AH=36h reports it; nothing when it is not known.
    std::optional<uint32_t> free_bytes;
    // DOS's memory chain, in order. Left empty, it is DOS's own block from
    // 0100h up to the process's, then the process's block (program_segment,
    // block_paragraphs as it stands) as the last. A segment that holds no
    // control block reads as kind 0.
    std::vector<MemoryBlock> memory_chain;
    uint16_t first_memory_block = 0x0100;
    std::vector<MemoryBlock> memory_chain_in_force() const;
    // A Ctrl-C waiting for DOS, as an interpreter may leave one behind: the
    // n-th DOS call from now meets it (0: none), and DOS ends the process as
    // its break handling does: it frees the process's memory, puts vector
    // 24h back as the PSP holds it and goes on at the terminate address,
    // where the process frame runs (core_program_abandoned). The DOS calls
    // are those of the event log: resize, execute, attributes, find first
    // and next, free space and flush.
    int break_in_dos_calls = 0;
    // A write that AH=0Dh meets and that fails: INT 24h with DI = the code.
    std::optional<uint16_t> flush_critical_error;
    // A look-up that the check for links meets and that fails: INT 24h with
    // DI = the code, and whether the names are one file is not known.
    std::optional<uint16_t> same_file_critical_error;

    // ---- Running
    // Runs core code as the process: returns when it ends through DOS
    // (dos_terminate, dos_terminate_plain). If body returns instead, the
    // test fails.
    RunResult run(const std::function<void()>& body);

    // Raises interrupt n as the hardware or a child would: the handler that
    // vector n holds runs. For the process's own handlers that is the core's
    // code; for any other address the call is only recorded in
    // system_handler_calls. An own handler that ends the process ends run().
    // The own handlers live at far_address(1234h, 0100h + 10h * handler), in
    // the order of platform::Handler; the critical-error handler reached this
    // way gets DI = 0 (critical_error gives it a code). Own handlers passing
    // an interrupt on to each other in a loop fail the test.
    void interrupt(uint8_t number);
    // A hardware interrupt request: delivered at once while interrupts are
    // enabled, otherwise held, as the interrupt controller holds it, until
    // they are enabled again.
    void hardware_interrupt(uint8_t number);
    // Called right after the program writes a vector, so that a test can
    // make an interrupt arrive at that very moment.
    std::function<void(uint8_t number)> after_vector_write;
    std::vector<uint8_t> pending_interrupts;

    // A critical error met by a child: INT 24h with DI = code and AH =
    // allowed_answers (DOS 3.0 and later: bit 3 fail, bit 4 retry, bit 5
    // ignore allowed). The handler of the process gets them as one word:
    // the low byte of DI, the allowed answers in the high byte. Returns the
    // handler's answer in AL (the system's own handler answers 2, "abort").
    uint8_t critical_error(uint16_t code, uint8_t allowed_answers = 0);

    // ---- Inspection, after or during run()
    // The cell at row, column (1-based) of the active page.
    uint16_t cell(int row, int column) const;
    uint8_t character(int row, int column) const;
    uint8_t attribute(int row, int column) const;
    // A row's characters, columns 1 to the screen width, as a string of bytes.
    std::string row_text(int row) const;
    platform::CursorState cursor(uint8_t page) const;  // 0-based place, as the BIOS keeps it
    bool cursor_visible() const;                       // shape's start line without bit 5
    platform::VideoState video_state() const;

    std::vector<VideoStore>
        video_stores;  // every store of the program (video_memory_store), in order; the BIOS's own writes are not in it
    uint8_t border = 0;
    int palette_loads = 0;                  // calls of AX=1002h
    uint8_t palette_registers[17] = {};     // what the last one set
    int mode_sets = 0;                      // calls of AH=00h by the program
    std::vector<uint16_t> reported_errors;  // process_error_reported, in order

    platform::FarAddress vectors[256] = {};
    std::vector<std::pair<uint8_t, platform::FarAddress>> system_handler_calls;  // vector, address called

    // An ordered log of the calls whose order matters, one string a call.
    // Numbers are upper-case hexadecimal with a fixed width, except the
    // cursor's page, row and column, which are decimal and 0-based:
    //   "resize 1000"        AH=4Ah, the paragraphs asked for (granted or not)
    //   "execute"            AX=4B00h (the details are in children)
    //   "attributes KENEMY.DAT" AX=4300h: the path as given
    //   "find first kenemy.dat" AH=4Eh: the path as given
    //   "find next"          AH=4Fh
    //   "same file kenemy.dat kenemy.bak" the two names as given
    //   "free space"         AH=36h
    //   "flush"              AH=0Dh
    //   "vector 24 F0000090" a vector written: its number, the far address
    //   "cursor 0 4 0"       AH=02h: page, row, column
    //   "shape 2000"         AH=01h: the shape
    //   "mode 03"            AH=00h: the mode
    //   "palette"            AX=1002h
    //   "border 01"          AH=0Bh: the colour
    std::vector<std::string> events;
    std::vector<Child> children;  // every child started, in order
    int fpu_operations = 0;       // coprocessor operations carried out
    int fpu_resets = 0;           // calls of fpu_reset (FINIT)
    int fpu_waits = 0;            // calls of fpu_wait (FWAIT)
    bool interrupts_enabled = true;

    // Video memory as bytes, 64 KiB from segment B000h (B000h-BFFFh).
    std::vector<uint8_t> video_memory;
    std::vector<uint8_t> psp;  // 256 bytes
    std::vector<uint8_t> environment;

    // Internal state, for the platform functions.
    struct Cursor {
        uint8_t row = 0;
        uint8_t column = 0;
    };
    Cursor cursors[8];
    uint16_t cursor_shape = 0x0607;
    uint8_t video_mode = 3;
    uint8_t active_page = 0;
    bool crt_in_retrace = false;  // toggles on every read of the status port
    bool retrace_seen_with_interrupts_off = false;
    std::jmp_buf* run_exit = nullptr;  // where dos_terminate returns to while run() is active
    RunResult run_result {};           // how the active run ended
    int handler_depth = 0;             // own handlers passing on to own handlers, nested
    Machine* previous = nullptr;       // the machine that was current before this one
};

// The current machine. Every platform function acts on it.
Machine& machine();

}  // namespace sim
