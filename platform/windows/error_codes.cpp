/*
 * Two switches turn Windows error codes into DOS ones. The look-up switch knows the failures of a
 * name and gives 0 for the rest; the start switch asks it first, then tries the codes of loading a
 * program, and falls back on dos_invalid_function.
 */
#include "platform/windows/error_codes.h"

#include "platform/hosted/dos_errors.h"

#include <windows.h>

namespace host {

uint16_t dos_error_for_look_up(uint32_t windows_error)
{
    switch (windows_error) {
    case ERROR_FILE_NOT_FOUND:
        return dos_file_not_found;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return dos_path_not_found;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return dos_access_denied;
    default:
        return 0;
    }
}

// A start fails for the reasons a look-up of its path does, and for those of
// loading the program.
uint16_t dos_error_for_start(uint32_t windows_error)
{
    // The 0 here means no match, not success: ERROR_BAD_EXE_FORMAT goes on to the switch below.
    if (const uint16_t name_error = dos_error_for_look_up(windows_error); name_error != 0) {
        return name_error;
    }
    switch (windows_error) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return dos_not_enough_memory;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_BAD_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
    case ERROR_INVALID_EXE_SIGNATURE:
        return dos_bad_format;
    case ERROR_TOO_MANY_OPEN_FILES:
        return dos_too_many_open_files;
    default:
        return dos_invalid_function;
    }
}

}  // namespace host
