// Text strings: counted byte strings in the PC character set. The utility's
// texts are constants; services that build a temporary (the command tail)
// keep it in a fixed buffer of their own.
#pragma once

#include <stdint.h>

namespace process {

struct Text {
    const uint8_t* bytes;
    uint16_t length;
};

// A constant text from a string literal, without its closing zero.
template<uint16_t size>
constexpr Text text(const char (&literal)[size])
{
    static_assert(size >= 1);
    return Text { reinterpret_cast<const uint8_t*>(literal), static_cast<uint16_t>(size - 1) };
}

}  // namespace process
