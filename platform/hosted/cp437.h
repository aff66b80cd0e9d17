// The PC character set (code page 437) as the screen shows it, for a
// terminal that speaks UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace host {

// The Unicode code point of the glyph the PC shows for a byte. The control
// range has glyphs of its own on the PC (01h is a smiling face, 7Fh a house);
// 00h shows as a blank.
char32_t cp437_glyph(uint8_t byte);

// Appends the UTF-8 form of the glyph for byte to out.
void append_cp437(std::string& out, uint8_t byte);

// The UTF-8 form of each byte's glyph, encoded once.
struct Cp437Utf8 {
    char bytes[3];
    uint8_t size;
};
extern const std::array<Cp437Utf8, 256> cp437_utf8;
constexpr std::size_t longest_cp437_utf8 = sizeof Cp437Utf8::bytes;

// Puts the UTF-8 form of the glyph for byte into buffer at size and returns
// the size after it; the buffer has room for longest_cp437_utf8 bytes there.
inline std::size_t put_cp437_utf8(char* buffer, std::size_t size, uint8_t byte)
{
    const Cp437Utf8& glyph = cp437_utf8[byte];
    std::memcpy(buffer + size, glyph.bytes, longest_cp437_utf8);
    return size + glyph.size;
}

}  // namespace host
