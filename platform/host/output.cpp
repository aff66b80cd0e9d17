/*
 * Gathers text and writes it out once 16 KiB are pending or flush is called.
 */
#include "platform/host/output.h"

#include <cerrno>
#include <unistd.h>

namespace host {
namespace {

constexpr std::size_t flush_threshold = 16 * 1024;

}  // namespace

void write_all(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // The rest is dropped, and flush clears its buffer all the same, so a dead descriptor
            // cannot make it grow.
            return;
        }
        // write may take just a part; the loop goes on behind it.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void OutputBuffer::put(std::string_view text)
{
    pending_ += text;
    if (pending_.size() >= flush_threshold)
        flush();
}

void OutputBuffer::flush()
{
    if (pending_.empty())
        return;
    write_all(fd_, pending_.data(), pending_.size());
    pending_.clear();
}

}  // namespace host
