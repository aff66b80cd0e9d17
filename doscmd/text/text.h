// A run of bytes that doscmd reads without owning it: a command line or a
// part of one, a name, a message. Any byte may be in it, NUL included.
#pragma once

#include <stddef.h>

namespace doscmd {

class Text {
public:
    // The position that the searches return when they find nothing.
    static constexpr size_t nowhere = static_cast<size_t>(-1);

    constexpr Text() = default;
    constexpr Text(const char* data, size_t size)
        : data_(data)
        , size_(size)
    {
    }
    // The bytes of a C string, up to its closing NUL.
    constexpr Text(const char* c_string)
        : data_(c_string)
        , size_(__builtin_strlen(c_string))
    {
    }

    constexpr const char* data() const { return data_; }
    constexpr size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    constexpr char operator[](size_t index) const { return data_[index]; }
    constexpr char front() const { return data_[0]; }
    constexpr char back() const { return data_[size_ - 1]; }

    // The first count bytes, or all of them when there are fewer.
    constexpr Text first(size_t count) const { return Text(data_, count < size_ ? count : size_); }
    // What follows the first count bytes, or nothing when there are fewer.
    constexpr Text after(size_t count) const
    {
        return count < size_ ? Text(data_ + count, size_ - count) : Text(data_ + size_, 0);
    }
    constexpr void drop_first(size_t count) { *this = after(count); }
    constexpr void drop_last(size_t count) { *this = first(count < size_ ? size_ - count : 0); }

    size_t find(char character) const;
    size_t find_any(Text characters) const;
    size_t find_last(char character) const;
    size_t find_last_not_of(Text characters) const;

private:
    const char* data_ = "";
    size_t size_ = 0;
};

bool operator==(Text left, Text right);

// Only the letters of ASCII have a case; bytes above 7Fh are compared as they are.
char upper_case(char character);
bool equal_ignoring_case(Text left, Text right);

// Byte by byte as unsigned values, a text before its own continuations.
bool sorts_before(Text left, Text right);

}  // namespace doscmd
