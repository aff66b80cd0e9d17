/*
 * Converts rows of a text page into Windows console cells: the character through code page 437,
 * the attribute by the chosen colouring.
 */
#include "platform/windows/console_cells.h"

#include "platform/hosted/cp437.h"

namespace host {
namespace {

constexpr uint8_t blink_bit = 0x80;
constexpr uint8_t light_grey_on_black = 0x07;

}  // namespace

WORD console_attribute(uint8_t pc_attribute, Colouring colouring)
{
    if (colouring == Colouring::monochrome) {
        return light_grey_on_black;
    }
    // Bit 7 blinks on the PC but brightens a console background: 9Fh becomes 1Fh.
    return static_cast<WORD>(pc_attribute & ~blink_bit);
}

void console_cells(const PageCells& page, int first, int last, Colouring colouring, CHAR_INFO* cells)
{
    // Both rows are included, so cells must hold (last - first + 1) * screen_columns entries.
    for (int index = first * screen_columns; index < (last + 1) * screen_columns; ++index) {
        const uint16_t cell = page[index];
        CHAR_INFO& out = *cells++;
        out.Char.UnicodeChar = static_cast<WCHAR>(cp437_glyph(cell & 0xFF));
        out.Attributes = console_attribute(cell >> 8, colouring);
    }
}

}  // namespace host
