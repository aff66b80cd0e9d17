// Windows's error codes (GetLastError) as the DOS error codes that the core
// expects of a refused call.
#pragma once

#include <cstdint>

namespace host {

// A refused start of a program (CreateProcessW): 2 no such file, 3 no such
// folder, 5 access denied, 8 not enough memory, 11 not a program of this
// system's format; 1 for anything else.
uint16_t dos_error_for_start(uint32_t windows_error);

// A failed look-up of a name (GetFileAttributesW): 2 no such file, 3 no such
// folder (or a name no folder could hold), 5 access denied. 0 for any other
// failure, which is the device's.
uint16_t dos_error_for_look_up(uint32_t windows_error);

}  // namespace host
