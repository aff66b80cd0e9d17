// The command lines of standard input, read into a buffer of a fixed size.
#pragma once

#include "doscmd/line/line_text.h"
#include "doscmd/text/text.h"

#include <stddef.h>

namespace doscmd {

enum class LineEnd {
    whole,         // a line, without its line feed and a carriage return before it
    too_long,      // a line longer than line_capacity, skipped to its end
    end_of_input,  // no line is left
};

struct InputLine {
    LineEnd end;
    Text text;  // valid until the next line is read
};

// Reads lines as they come, so that a terminal gets each answer before the
// next line is typed. A read that fails ends the input.
class LineReader {
public:
    explicit constexpr LineReader(int handle)
        : handle_(handle)
    {
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    InputLine next();

private:
    enum class Input { open, ended };

    // The longest line with the carriage return and the line feed that end it.
    static constexpr size_t capacity = line_capacity + 2;

    InputLine take_line(size_t length, size_t skipped);
    void move_pending_to_front();
    void read_more();
    InputLine skip_long_line();

    int handle_;
    Input input_ = Input::open;
    size_t start_ = 0;  // the pending bytes are those from start_ to end_
    size_t end_ = 0;
    char bytes_[capacity] = {};
};

}  // namespace doscmd
