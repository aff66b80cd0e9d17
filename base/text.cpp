/*
 * Compares counted texts without reading past the shorter one, so an empty text needs no byte read
 * and is less than any text but another empty one.
 */
#include "base/text.h"

namespace base {

Comparison compare_strings(Text left, Text right)
{
    uint16_t shorter = left.length < right.length ? left.length : right.length;
    for (uint16_t i = 0; i < shorter; ++i) {
        if (left.byte(i) != right.byte(i)) {
            return left.byte(i) < right.byte(i) ? Comparison::less : Comparison::greater;
        }
    }
    if (left.length == right.length) {
        return Comparison::equal;
    }
    return left.length < right.length ? Comparison::less : Comparison::greater;
}

}  // namespace base
