// DOS names on a case-sensitive file system: two names are the same DOS name
// when they are equal but for the case of their ASCII letters. The POSIX
// back-end's file check and doscmd's commands both compare names so, and
// look for such a name in a folder (contracts/posix/case_blind_lookup.h).
// Freestanding: it needs no library at all.
#pragma once

#include <stddef.h>

namespace contracts {

constexpr char lower_case(char character)
{
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

// Whether two names are equal but for the case of their ASCII letters.
[[nodiscard]] constexpr bool equal_ignoring_case(
    const char* left, size_t left_length, const char* right, size_t right_length)
{
    if (left_length != right_length) {
        return false;
    }
    for (size_t index = 0; index < left_length; ++index) {
        if (lower_case(left[index]) != lower_case(right[index])) {
            return false;
        }
    }
    return true;
}

}  // namespace contracts
