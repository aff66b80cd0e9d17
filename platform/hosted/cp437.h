// The PC character set (code page 437) as the screen shows it, for a
// terminal that speaks UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// The Unicode code point of the glyph the PC shows for a byte. The control
// range has glyphs of its own on the PC (01h is a smiling face, 7Fh a house);
// 00h shows as a blank.
char32_t cp437_glyph(uint8_t byte);

// Appends the UTF-8 form of the glyph for byte to out.
void append_cp437(std::string& out, uint8_t byte);

}  // namespace host
