// The video BIOS (INT 10h). Some BIOSes lose BP in the services that can
// scroll or clear the screen, so those calls keep it themselves.
#include "platform/dos/far_memory.h"
#include "platform/machine.h"

namespace platform {

namespace {

// The function number stands in AH, so a mode or character can be or-ed into AL.
constexpr uint16_t set_mode = 0x0000;
constexpr uint16_t set_cursor_shape = 0x0100;
constexpr uint16_t set_cursor_position = 0x0200;
constexpr uint16_t get_cursor = 0x0300;
constexpr uint16_t set_border = 0x0B00;
constexpr uint16_t teletype = 0x0E00;
constexpr uint16_t get_state = 0x0F00;
constexpr uint16_t set_palette_registers = 0x1002;
constexpr uint16_t alternate_select = 0x1200;
constexpr uint16_t ega_information = 0x10;  // BL of alternate_select
constexpr uint16_t display_combination = 0x1A00;

}  // namespace

// One call answers all three: AL holds the mode, AH the columns and BH the page, so AX = 5003h
// means mode 3 with 80 columns.
VideoState video_get_state()
{
    uint16_t mode_and_columns = get_state;
    uint16_t page;
    asm volatile("int $0x10" : "+a"(mode_and_columns), "=b"(page) : : "cc");
    return VideoState {
        static_cast<uint8_t>(mode_and_columns),
        static_cast<uint8_t>(mode_and_columns >> 8),
        static_cast<uint8_t>(page >> 8),
    };
}

void video_set_mode(uint8_t mode)
{
    uint16_t function = set_mode | mode;
    // EBP is saved by hand because the compiler may be using it as its frame pointer; the
    // registers in the clobber list it looks after itself.
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(function)
                 :
                 : "ebx", "ecx", "edx", "esi", "edi", "cc", "memory");
}

// DX returns the row in its high byte and the column in the low one: 0C28h is row 12, column 40.
CursorState video_get_cursor(uint8_t page)
{
    uint16_t function = get_cursor;
    uint16_t shape;
    uint16_t place;
    asm volatile("int $0x10" : "+a"(function), "=c"(shape), "=d"(place) : "b"(static_cast<uint16_t>(page << 8)) : "cc");
    return CursorState { static_cast<uint8_t>(place >> 8), static_cast<uint8_t>(place), shape };
}

void video_set_cursor_position(uint8_t page, uint8_t row, uint8_t column)
{
    uint16_t function = set_cursor_position;
    asm volatile("int $0x10"
                 : "+a"(function)
                 : "b"(static_cast<uint16_t>(page << 8)), "d"(static_cast<uint16_t>((row << 8) | column))
                 : "cc");
}

void video_set_cursor_shape(uint16_t shape)
{
    uint16_t function = set_cursor_shape;
    asm volatile("int $0x10" : "+a"(function) : "c"(shape) : "cc");
}

void video_set_border(uint8_t colour)
{
    uint16_t function = set_border;
    // The widening cast leaves BH at 0, which selects the border colour; BL carries the colour.
    asm volatile("int $0x10" : "+a"(function) : "b"(static_cast<uint16_t>(colour)) : "cc");
}

// ES:DX points at the seventeen bytes; ES is the program's segment, as DS.
void video_set_palette_registers(const uint8_t (&registers)[17])
{
    uint16_t function = set_palette_registers;
    // The memory operand tells the compiler that the BIOS reads the array; DX alone passes just an
    // address.
    asm volatile("int $0x10" : "+a"(function) : "d"(dos_machine::program_offset(registers)), "m"(registers) : "cc");
}

// A BIOS without this service leaves BL alone, so the result is then still 10h.
uint8_t video_ega_information()
{
    uint16_t function = alternate_select;
    uint16_t result = ega_information;
    asm volatile("int $0x10" : "+a"(function), "+b"(result) : : "ecx", "cc");
    return static_cast<uint8_t>(result);
}

// AL comes back as 1Ah where the service exists and goes to the high byte, the active display's
// code to the low one: 1A08h for a colour VGA.
uint16_t video_display_combination()
{
    uint16_t result = display_combination;
    uint16_t codes;
    asm volatile("int $0x10" : "+a"(result), "=b"(codes) : : "cc");
    return static_cast<uint16_t>((result & 0x00FF) << 8 | (codes & 0x00FF));
}

// The character goes to the active page, which the first call reports in BH.
void video_teletype(uint8_t character)
{
    uint16_t function = get_state;
    uint16_t write = teletype | character;
    // Nothing touches BX between the two calls, so the page from the first serves the second.
    asm volatile("int $0x10\n\t"
                 "movw %w1, %%ax\n\t"
                 "pushl %%ebp\n\t"
                 "int $0x10\n\t"
                 "popl %%ebp"
                 : "+a"(function)
                 : "r"(write)
                 : "ebx", "cc");
}

}  // namespace platform
