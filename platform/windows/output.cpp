// Standard output and standard error of a Windows process, for the hosted
// PC's write_all: descriptor 1 and 2 stand for the two handles.
#include "platform/hosted/output.h"

#include <windows.h>

namespace host {
namespace {

constexpr int standard_error_descriptor = 2;
// WriteFile counts in 32 bits; a write is kept well below that.
constexpr std::size_t largest_write = 1 << 20;

}  // namespace

void write_all(int fd, const char* data, std::size_t size)
{
    const HANDLE handle = GetStdHandle(fd == standard_error_descriptor ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return;
    }
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(size < largest_write ? size : largest_write);
        DWORD written = 0;
        if (!WriteFile(handle, data, piece, &written, nullptr) || written == 0) {
            return;
        }
        data += written;
        size -= written;
    }
}

}  // namespace host
