/*
 * Searches and compares runs of bytes by their stored size, so a NUL counts like any other byte.
 * The searches return an index or nowhere, and those taking a set of characters look up each byte
 * of the text in that set with find.
 */
#include "doscmd/text/text.h"

#include <string.h>

namespace doscmd {

size_t Text::find(char character) const
{
    const void* found = size_ == 0 ? nullptr : memchr(data_, character, size_);
    return found == nullptr ? nowhere : static_cast<size_t>(static_cast<const char*>(found) - data_);
}

size_t Text::find_any(Text characters) const
{
    for (size_t index = 0; index < size_; ++index) {
        if (characters.find(data_[index]) != nowhere) {
            return index;
        }
    }
    return nowhere;
}

size_t Text::find_last(char character) const
{
    // The index stays one ahead of the byte examined, because an unsigned index counted down to 0
    // could not go below it to end the loop.
    for (size_t index = size_; index > 0; --index) {
        if (data_[index - 1] == character) {
            return index - 1;
        }
    }
    return nowhere;
}

size_t Text::find_last_not_of(Text characters) const
{
    for (size_t index = size_; index > 0; --index) {
        if (characters.find(data_[index - 1]) == nowhere) {
            return index - 1;
        }
    }
    return nowhere;
}

bool operator==(Text left, Text right)
{
    return left.size() == right.size() && (left.empty() || memcmp(left.data(), right.data(), left.size()) == 0);
}

char upper_case(char character)
{
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

bool equal_ignoring_case(Text left, Text right)
{
    if (left.size() != right.size()) {
        return false;
    }
    for (size_t index = 0; index < left.size(); ++index) {
        if (upper_case(left[index]) != upper_case(right[index])) {
            return false;
        }
    }
    return true;
}

bool sorts_before(Text left, Text right)
{
    // "AB" against "ABC" compares 2 bytes, finds them equal, and the sizes 2 < 3 put "AB" first.
    const size_t shorter = left.size() < right.size() ? left.size() : right.size();
    const int order = shorter == 0 ? 0 : memcmp(left.data(), right.data(), shorter);
    return order < 0 || (order == 0 && left.size() < right.size());
}

}  // namespace doscmd
