// Standard output as the screen's channel. A failed write (a closed or broken
// pipe, a full disk) drops what could not be written and never stops the
// run: the file work goes on to its end, and the end of the process then
// says that the screen was lost (standard_output_error).
#pragma once

#include "platform/hosted/system_upcalls.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The first error met on standard output, as the system numbers it (errno on
// POSIX, the error code on Windows); 0 while every write has gone through.
int standard_output_error();

// Keeps error as standard output's error unless one is kept already; called
// by os::write_all, and for a standard output that was closed at the start.
// Async-signal-safe.
void record_standard_output_error(int error);

enum class RunEnd { complete, reported };

// The sentence, without a line end, for a screen that standard output did not
// take because of error, after a complete run or one whose report has been
// said on standard error; the error named by os::output_error_text.
std::string lost_screen_sentence(int error, RunEnd run_end);

// Writes sentence on standard error, as it stands.
void say_on_standard_error(const std::string& sentence);

// Ends the process once the screen is finished: with status, or, when the
// screen could not be written, with status 1 and a sentence that says so.
[[noreturn]] void end_process(int status);

// Collects output and writes it in large pieces.
class OutputBuffer {
public:
    explicit OutputBuffer(int fd)
        : fd_(fd)
    {
    }

    void put(std::string_view text)
    {
        pending_ += text;
        if (pending_.size() >= flush_threshold) {
            flush();
        }
    }

    // Writes what has been collected; also done by put() once enough is there.
    void flush()
    {
        if (pending_.empty()) {
            return;
        }
        os::write_all(fd_, pending_.data(), pending_.size());
        pending_.clear();
    }

    int fd() const { return fd_; }

private:
    static constexpr std::size_t flush_threshold = 16 * 1024;

    int fd_;
    std::string pending_;
};

}  // namespace host
