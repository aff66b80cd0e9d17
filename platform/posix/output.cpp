/*
 * Writes bytes straight to a descriptor, retrying after interruptions, and keeps a failure only
 * when it concerns standard output.
 */
#include "platform/hosted/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

void os::write_all(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (fd == STDOUT_FILENO) {
                record_standard_output_error(errno);
            }
            return;
        }
        // write may take only part: of 10 bytes with 4 written, the next pass sends 6.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

std::string os::output_error_text(int error)
{
    return error == EBADF ? "it is closed" : std::strerror(error);
}

}  // namespace host
