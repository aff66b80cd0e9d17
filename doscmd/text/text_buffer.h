// Text kept in a buffer of a fixed size, such as a path or a command line.
#pragma once

#include "doscmd/text/text.h"

#include <stddef.h>
#include <string.h>

namespace doscmd {

// Whether all that was added is kept, or only as much as the buffer holds.
enum class Fit { whole, cut };

// Holds at most capacity bytes and a closing NUL. What does not fit is left
// off, and the buffer stays cut from then on, so that one check at the end
// tells whether any addition was cut.
//
// The bytes beyond the text are never filled nor copied, so that a large
// buffer holding a short text (a path) costs the memory of the text alone.
template <size_t capacity> class TextBuffer {
public:
    TextBuffer() { bytes_[0] = '\0'; }
    TextBuffer(const TextBuffer& other)
        : size_(other.size_)
        , fit_(other.fit_)
    {
        memcpy(bytes_, other.bytes_, other.size_ + 1);
    }
    TextBuffer& operator=(const TextBuffer& other)
    {
        if (this != &other) {
            size_ = other.size_;
            fit_ = other.fit_;
            memcpy(bytes_, other.bytes_, other.size_ + 1);
        }
        return *this;
    }

    Text text() const { return Text(bytes_, size_); }
    const char* c_string() const { return bytes_; }
    size_t size() const { return size_; }
    Fit fit() const { return fit_; }

    Fit append(Text text)
    {
        const size_t room = capacity - size_;
        const size_t kept = text.size() < room ? text.size() : room;
        if (kept > 0) {
            memcpy(bytes_ + size_, text.data(), kept);
        }
        size_ += kept;
        bytes_[size_] = '\0';
        if (kept < text.size()) {
            fit_ = Fit::cut;
        }
        return fit_;
    }

    Fit append(char character) { return append(Text(&character, 1)); }

    Fit append_decimal(unsigned long number)
    {
        constexpr size_t most_digits = 20;
        char digits[most_digits];
        size_t count = 0;
        do {
            digits[most_digits - ++count] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        return append(Text(digits + most_digits - count, count));
    }

    void clear() { cut_back_to(0); }

    // Keeps the first size bytes alone (size at most size()), as the buffer
    // was when it held them: whole unless it was full then, for a cut
    // leaves it full.
    void cut_back_to(size_t size)
    {
        if (size < capacity) {
            fit_ = Fit::whole;
        }
        size_ = size;
        bytes_[size_] = '\0';
    }

private:
    size_t size_ = 0;
    Fit fit_ = Fit::whole;
    char bytes_[capacity + 1];
};

}  // namespace doscmd
