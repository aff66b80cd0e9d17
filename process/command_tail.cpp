/*
 * Copies the tail out of the PSP into one static buffer and returns its text by length, with no
 * terminating zero.
 */
#include "process/command_tail.h"

#include "platform/machine.h"

namespace process {

namespace {

constexpr uint16_t psp_tail_count = 0x80;
constexpr uint16_t psp_tail_characters = 0x81;
constexpr uint16_t tail_capacity = 127;
constexpr uint8_t blank = ' ';

char tail_buffer[tail_capacity];

}  // namespace

base::Text command_tail()
{
    uint16_t count = platform::psp_read(psp_tail_count);
    // Characters 81h to FFh are the last 127 bytes of the 256-byte PSP.
    if (count > tail_capacity) {
        count = tail_capacity;
    }
    uint16_t first = 0;
    while (first < count && platform::psp_read(psp_tail_characters + first) == blank) {
        ++first;
    }
    // Count 5 with two leading blanks gives 3; blanks alone give 0.
    uint16_t length = static_cast<uint16_t>(count - first);
    for (uint16_t i = 0; i < length; ++i) {
        tail_buffer[i] = static_cast<char>(platform::psp_read(static_cast<uint16_t>(psp_tail_characters + first + i)));
    }
    return base::Text { tail_buffer, length };
}

}  // namespace process
