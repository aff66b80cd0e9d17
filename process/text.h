// Text strings: counted byte strings in the PC character set. The utility's
// texts are constants; services that build a temporary (the command tail)
// keep it in a fixed buffer of their own.
#pragma once

#include <stdint.h>

namespace process {

struct Text {
    const char* chars;
    uint16_t length;

    // Bytes compare and display as unsigned values.
    constexpr uint8_t byte(uint16_t index) const { return static_cast<uint8_t>(chars[index]); }
};

// A constant text from a string literal, without its closing zero.
template<uint16_t size>
constexpr Text text(const char (&literal)[size])
{
    static_assert(size >= 1);
    return Text { literal, static_cast<uint16_t>(size - 1) };
}

}  // namespace process
