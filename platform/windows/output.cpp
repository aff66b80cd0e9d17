// Standard output and standard error of a Windows process, for the hosted
// PC's write_all: descriptor 1 and 2 stand for the two handles.
#include "platform/hosted/output.h"

#include <windows.h>

#include <string>

namespace host {
namespace {

constexpr int standard_error_descriptor = 2;
// WriteFile counts in 32 bits; a write is kept well below that.
constexpr std::size_t largest_write = 1 << 20;

}  // namespace

void os::write_all(int fd, const char* data, std::size_t size)
{
    const bool to_output = fd != standard_error_descriptor;
    const HANDLE handle = GetStdHandle(to_output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        if (to_output) {
            record_standard_output_error(ERROR_INVALID_HANDLE);
        }
        return;
    }
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(size < largest_write ? size : largest_write);
        DWORD written = 0;
        if (!WriteFile(handle, data, piece, &written, nullptr) || written == 0) {
            if (to_output) {
                const DWORD error = GetLastError();
                record_standard_output_error(error == 0 ? ERROR_WRITE_FAULT : static_cast<int>(error));
            }
            return;
        }
        data += written;
        size -= written;
    }
}

std::string os::output_error_text(int error)
{
    if (error == ERROR_INVALID_HANDLE) {
        return "it is closed";
    }
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) {
        return "the disk is full";
    }
    if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA) {
        return "the pipe is closed";
    }
    return "Windows error " + std::to_string(error);
}

}  // namespace host
