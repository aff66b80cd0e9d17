// The codes with which DOS answers: the error codes of a refused call (AX
// with the carry flag set) and the critical-error codes that INT 24h
// receives in DI. The core tells them apart by these names, and the hosted
// back-ends and the simulated PC answer with them. Freestanding, so that the
// DOS build takes it as it is; how a host's own errors (errno, Windows's
// error codes) become these codes needs the host's library and stays in
// each hosted back-end.
#pragma once

#include <stdint.h>

namespace platform {

enum DosError : uint16_t {
    dos_invalid_function = 1,
    dos_file_not_found = 2,
    dos_path_not_found = 3,
    dos_too_many_open_files = 4,
    dos_access_denied = 5,
    dos_not_enough_memory = 8,
    dos_bad_environment = 10,
    dos_bad_format = 11,
    dos_no_more_files = 18,
    dos_general_failure = 0x1F,
};

enum CriticalErrorCode : uint8_t {
    critical_write_protected = 0,
    critical_unknown_unit = 1,
    critical_drive_not_ready = 2,
    critical_unknown_media = 7,
    critical_write_fault = 10,
    critical_read_fault = 11,
    critical_general_failure = 12,
};

}  // namespace platform
