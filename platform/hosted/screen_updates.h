// The changes the hosted video BIOS and video memory make to the screen
// model (platform/hosted/screen_model.h). The model is the same on every hosted
// system, but each back-end shows a change its own way: a terminal as it
// comes, a Windows console at the points where the run's output is due. So
// each back-end defines these four, and the facade of the BIOS is written
// once.
#pragma once

#include <stdint.h>

namespace host::screen_updates {

void store(uint16_t segment, uint16_t offset, uint16_t cell);
void reset();
void place_cursor(uint8_t page, uint8_t row, uint8_t column);
void set_cursor_shape(uint16_t shape);

}  // namespace host::screen_updates
