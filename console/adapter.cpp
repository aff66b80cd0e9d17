/*
 * Works out the display adapter by a chain of video BIOS queries: the EGA information call first,
 * then the display-combination query, then the mode at start when neither gives an answer. The
 * console surveys the result once and passes it back to has_palette_registers before it loads the
 * palette. Nothing is stored here, so the calls depend on no earlier one.
 */
#include "console/adapter.h"

#include "platform/machine.h"

namespace console {

namespace {

constexpr uint8_t ega_information_absent = 0x10;  // BL unchanged by AH=12h, BL=10h
constexpr uint8_t display_combination_supported = 0x1A;

// Display codes of the display-combination query.
constexpr uint8_t display_ega_colour = 0x04;
constexpr uint8_t display_ega_monochrome = 0x05;
constexpr uint8_t display_vga_monochrome = 0x07;
constexpr uint8_t display_vga_colour = 0x08;
constexpr uint8_t display_mcga_monochrome = 0x0B;
constexpr uint8_t display_mcga_colour = 0x0C;

constexpr uint8_t monochrome_text_mode = 7;

constexpr uint16_t bios_glitch_shape = 0x0067;
constexpr uint16_t colour_cursor_shape = 0x0607;
constexpr uint16_t monochrome_cursor_shape = 0x0B0C;

constexpr uint8_t default_palette[17] = {
    0x00,
    0x01,
    0x02,
    0x03,
    0x04,
    0x05,
    0x14,
    0x07,
    0x38,
    0x39,
    0x3A,
    0x3B,
    0x3C,
    0x3D,
    0x3E,
    0x3F,
    0x00,
};

enum class Combination : uint8_t { unknown, ega_or_vga, mcga };

Combination display_combination()
{
    uint16_t answer = platform::video_display_combination();
    // The support mark is in the high byte and the display code in the low: 1A08h gives
    // ega_or_vga, while 0008h stays unknown.
    if ((answer >> 8) != display_combination_supported) {
        return Combination::unknown;
    }
    switch (answer & 0xFF) {
    case display_ega_colour:
    case display_ega_monochrome:
    case display_vga_monochrome:
    case display_vga_colour:
        return Combination::ega_or_vga;
    case display_mcga_monochrome:
    case display_mcga_colour:
        return Combination::mcga;
    default:
        return Combination::unknown;
    }
}

}  // namespace

DisplayAdapter detect_adapter(uint8_t mode_at_start)
{
    if (platform::video_ega_information() != ega_information_absent) {
        return DisplayAdapter::ega_or_vga;
    }
    switch (display_combination()) {
    case Combination::ega_or_vga:
        return DisplayAdapter::ega_or_vga;
    case Combination::mcga:
        return DisplayAdapter::mcga;
    case Combination::unknown:
        break;
    }
    // Modes 0 to 6 give plain_cga; mode 7 and any higher number give monochrome.
    return mode_at_start >= monochrome_text_mode ? DisplayAdapter::monochrome : DisplayAdapter::plain_cga;
}

bool has_palette_registers(DisplayAdapter adapter)
{
    return adapter == DisplayAdapter::ega_or_vga;
}

void load_default_palette()
{
    platform::video_set_palette_registers(default_palette);
}

uint16_t corrected_cursor_shape(uint16_t shape, uint8_t mode)
{
    if (shape == bios_glitch_shape) {
        shape = colour_cursor_shape;
    }
    // Tests the shape already corrected above: in mode 7, 0067h becomes 0607h and then 0B0Ch. In
    // the other order it would stop at 0607h.
    if (mode == monochrome_text_mode && shape == colour_cursor_shape) {
        shape = monochrome_cursor_shape;
    }
    return shape;
}

}  // namespace console
