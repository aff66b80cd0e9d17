// The hosted PC's text screen as cells of the Windows console. A PC
// attribute byte and a console attribute share their layout (blue 1, green
// 2, red 4, intensity 8, the background the same four bits higher), so the
// byte passes as it is, but for the blink bit (80h): the console would show
// it as a bright background, which a PC in mode 3 does not, so it is dropped.
#pragma once

#include "platform/hosted/screen_model.h"

#include <windows.h>

#include <array>
#include <cstdint>

namespace host {

enum class Colouring {
    colour,      // each cell's own attribute
    monochrome,  // 07h for every cell (NO_COLOR)
};

using ConsoleRow = std::array<CHAR_INFO, screen_columns>;

WORD console_attribute(uint8_t pc_attribute, Colouring colouring);

// The cells of page 0 from row first to row last (0-based), row after row,
// each character as its code page 437 glyph.
void console_cells(const PageCells& page, int first, int last, Colouring colouring, CHAR_INFO* cells);

}  // namespace host
