// DOS's get-attributes call (INT 21h AX=4300h) on Windows: GetFileAttributesW,
// which opens nothing and finds names whatever their case, as DOS does. The
// attribute bits of DOS keep their places in Windows's (read-only 01h,
// hidden 02h, system 04h, directory 10h, archive 20h). A failure that is no
// ordinary refusal is the device's: it is delivered as critical error 12
// (general failure), as INT 24h would be, and the call fails with error 1Fh.
#include "platform/hosted/dos_errors.h"
#include "platform/hosted/vectors.h"
#include "platform/machine.h"
#include "platform/windows/error_codes.h"
#include "platform/windows/text.h"

#include <windows.h>

namespace platform {
namespace {

constexpr DWORD dos_attribute_bits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
    | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;

}  // namespace

AttributesResult dos_get_attributes(const char* path)
{
    const DWORD attributes = GetFileAttributesW(host::wide_of(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        return AttributesResult { 0, static_cast<uint16_t>(attributes & dos_attribute_bits) };
    }
    if (const uint16_t error = host::dos_error_for_look_up(GetLastError()); error != 0) {
        return AttributesResult { error, 0 };
    }
    host::deliver_critical_error(host::critical_general_failure);
    return AttributesResult { host::dos_general_failure, 0 };
}

}  // namespace platform
