/*
 * Splits a line into words by moving the front of the caller's view past the word taken.
 */
#include "doscmd/line/words.h"

namespace doscmd {

bool is_delimiter(char character)
{
    return character == ' ' || character == '\t';
}

Text take_word(Text& text)
{
    size_t start = 0;
    while (start < text.size() && is_delimiter(text[start])) {
        ++start;
    }
    size_t end = start;
    while (end < text.size() && !is_delimiter(text[end])) {
        ++end;
    }
    // For "  del x" start is 2 and end is 5, which leaves " x".
    const Text word = text.after(start).first(end - start);
    text.drop_first(end);
    return word;
}

}  // namespace doscmd
