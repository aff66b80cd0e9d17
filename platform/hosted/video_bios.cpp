// The video BIOS of a hosted PC: a VGA in mode 3, page 0, kept by the screen
// model and shown by the back-end's screen (a terminal, a console).
#include "platform/hosted/screen_model.h"
#include "platform/machine.h"

namespace platform {

namespace {

constexpr uint8_t text_mode_80_columns = 3;
// BL after AH=12h, BL=10h on a VGA: 256 KiB of memory.
constexpr uint8_t ega_memory_256k = 0x03;
// AX=1A00h on a VGA with a colour display: supported (1Ah), code 08h.
constexpr uint16_t vga_colour_display = 0x1A08;

}  // namespace

VideoState video_get_state()
{
    return VideoState { text_mode_80_columns, host::screen_columns, 0 };
}

// The screen shows mode 3 only; a mode set clears it as the BIOS would.
void video_set_mode(uint8_t)
{
    host::screen().reset();
}

CursorState video_get_cursor(uint8_t page)
{
    return host::screen().cursor(page);
}

void video_set_cursor_position(uint8_t page, uint8_t row, uint8_t column)
{
    host::screen().place_cursor(page, row, column);
}

void video_set_cursor_shape(uint16_t shape)
{
    host::screen().set_cursor_shape(shape);
}

// A terminal or a console has no border or palette registers the program
// could set.
void video_set_border(uint8_t)
{
}

void video_set_palette_registers(const uint8_t (&)[17])
{
}

uint8_t video_ega_information()
{
    return ega_memory_256k;
}

uint16_t video_display_combination()
{
    return vga_colour_display;
}

void video_teletype(uint8_t character)
{
    host::screen().teletype(character);
}

}  // namespace platform
