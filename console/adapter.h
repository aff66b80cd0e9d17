// The display adapter as the video BIOS reports it, and what the console
// does differently for each.
#pragma once

#include <stdint.h>

namespace console {

enum class DisplayAdapter : uint8_t {
    monochrome,  // MDA or Hercules: mode 7 and no EGA or VGA
    plain_cga,   // a colour mode and neither query reports an EGA, VGA or MCGA
    ega_or_vga,
    mcga,
};

DisplayAdapter detect_adapter(uint8_t mode_at_start);

bool has_palette_registers(DisplayAdapter adapter);

// Loads the EGA and VGA power-on palette: colours 0-5 and 7 as they are, 6
// brown, 8-15 the bright colours, the overscan black.
void load_default_palette();

// The cursor shape found at start, with the two corrections for values that
// some BIOSes leave behind: 0067h becomes 0607h in every mode, and then in
// mode 7 the colour shape 0607h becomes the monochrome 0B0Ch.
uint16_t corrected_cursor_shape(uint16_t shape, uint8_t mode);

}  // namespace console
