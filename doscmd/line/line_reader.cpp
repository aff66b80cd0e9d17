/*
 * Splits a handle's bytes into lines inside one fixed buffer. next searches the pending bytes for
 * a line feed and reads more only when it finds none. The text it returns points into that buffer,
 * so the next call may overwrite it.
 */
#include "doscmd/line/line_reader.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

namespace doscmd {
namespace {

constexpr char line_feed = '\n';
constexpr char carriage_return = '\r';

}  // namespace

InputLine LineReader::next()
{
    for (;;) {
        const Text pending(bytes_ + start_, end_ - start_);
        const size_t line_end = pending.find(line_feed);
        if (line_end != Text::nowhere) {
            return take_line(line_end, line_end + 1);
        }
        if (input_ == Input::ended && pending.empty()) {
            return { LineEnd::end_of_input, {} };
        }
        // A last line without a line feed is still a line.
        if (input_ == Input::ended) {
            return take_line(pending.size(), pending.size());
        }
        move_pending_to_front();
        // Full after the move means a single line fills the buffer. Reading on would ask for 0
        // bytes, get 0 and pass for the end of the input.
        if (end_ == capacity) {
            return skip_long_line();
        }
        read_more();
    }
}

// The pending line of length bytes, taken off with the skipped bytes that end it.
InputLine LineReader::take_line(size_t length, size_t skipped)
{
    Text line(bytes_ + start_, length);
    start_ += skipped;
    // For "DIR\r\n" length is 4 and skipped is 5, and the text becomes "DIR".
    if (!line.empty() && line.back() == carriage_return) {
        line.drop_last(1);
    }
    // The buffer has two spare bytes, so a line without a carriage return can fit and still be one
    // byte too long.
    if (line.size() > line_capacity) {
        return { LineEnd::too_long, {} };
    }
    return { LineEnd::whole, line };
}

void LineReader::move_pending_to_front()
{
    if (start_ == 0) {
        return;
    }
    memmove(bytes_, bytes_ + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
}

void LineReader::read_more()
{
    for (;;) {
        const ssize_t count = read(handle_, bytes_ + end_, capacity - end_);
        if (count > 0) {
            end_ += static_cast<size_t>(count);
            return;
        }
        if (count == -1 && errno == EINTR) {
            continue;
        }
        input_ = Input::ended;
        return;
    }
}

// Drops what is read of a line that does not fit, up to its line feed.
InputLine LineReader::skip_long_line()
{
    for (;;) {
        start_ = 0;
        end_ = 0;
        read_more();
        const size_t line_end = Text(bytes_, end_).find(line_feed);
        if (line_end != Text::nowhere) {
            start_ = line_end + 1;
            return { LineEnd::too_long, {} };
        }
        if (input_ == Input::ended) {
            return { LineEnd::too_long, {} };
        }
    }
}

}  // namespace doscmd
