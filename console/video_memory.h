// Text video memory of the page in use: cells stored one at a time, each
// waiting for the horizontal retrace when snow avoidance is on. What the
// console has stored is kept beside it, so that the page can be given back
// as it was after another program has written on it.
#pragma once

#include <stdint.h>

namespace console {

// How a cell store reaches video memory.
enum class StoreTiming : uint8_t {
    immediate,
    during_horizontal_retrace,  // a plain CGA shows snow otherwise
};

// Fixes where the page lies for the video mode and page found at start.
void video_memory_select(uint8_t mode, uint8_t page, int16_t width, StoreTiming timing);

uint16_t make_cell(uint8_t character, uint8_t attribute);

// Rows and columns from 1.
void store_cell(int16_t row, int16_t column, uint16_t cell);
uint16_t load_cell(int16_t row, int16_t column);

void fill_row(int16_t row, uint16_t cell);
void copy_row(int16_t from, int16_t to);

// Every cell of the page stored again as the console last stored it (the
// page as found at start where it has stored nothing).
void restore_page();

}  // namespace console
