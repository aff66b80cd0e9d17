// On a terminal the screen model writes each change as it comes.
#include "platform/hosted/screen_updates.h"

#include "platform/hosted/screen_model.h"

namespace host::screen_updates {

void store(uint16_t segment, uint16_t offset, uint16_t cell)
{
    screen().store(segment, offset, cell);
}

void reset()
{
    screen().reset();
}

void place_cursor(uint8_t page, uint8_t row, uint8_t column)
{
    screen().place_cursor(page, row, column);
}

void set_cursor_shape(uint16_t shape)
{
    screen().set_cursor_shape(shape);
}

}  // namespace host::screen_updates
