// Text strings: counted byte strings in the PC character set. The utility's
// texts are constants; services that build a temporary (the command tail)
// keep it in a fixed buffer of their own.
#pragma once

#include <stdint.h>

namespace base {

struct Text {
    const char* chars;
    uint16_t length;

    // Bytes compare and display as unsigned values.
    constexpr uint8_t byte(uint16_t index) const { return static_cast<uint8_t>(chars[index]); }
};

// A constant text from a string literal, without its closing zero.
template <uint16_t size> constexpr Text text(const char (&literal)[size])
{
    static_assert(size >= 1);
    return Text { literal, static_cast<uint16_t>(size - 1) };
}

enum class Comparison : int8_t { less = -1, equal = 0, greater = 1 };

// Byte by byte as unsigned values; when all compared bytes are equal, the
// shorter text is less. Case and blanks count.
Comparison compare_strings(Text left, Text right);

}  // namespace base
