// Standard output as the screen's channel. A failed write (a closed or broken
// pipe, a full disk) drops what could not be written and never stops the run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// Writes all of data to fd, going on after interruptions and short writes and
// giving up at the first error. Async-signal-safe. The operating system's
// part of the hosted PC: each hosted back-end defines it in its output.cpp.
void write_all(int fd, const char* data, std::size_t size);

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
        write_all(fd_, pending_.data(), pending_.size());
        pending_.clear();
    }

    int fd() const { return fd_; }

private:
    static constexpr std::size_t flush_threshold = 16 * 1024;

    int fd_;
    std::string pending_;
};

}  // namespace host
