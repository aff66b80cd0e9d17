// The three standard handles, which DOS always gives a program and a POSIX
// process may be started without: both the POSIX back-end and doscmd fill
// them before they open anything else.
#pragma once

namespace contracts {

// The set of standard handles found closed, one bit per descriptor number.
enum class ClosedHandles : unsigned {};

constexpr bool was_closed(ClosedHandles closed, int descriptor)
{
    return (static_cast<unsigned>(closed) >> descriptor & 1U) != 0;
}

// Opens the null device on each of descriptors 0, 1 and 2 that is closed, so
// that no file the process opens later (the critical-error channel above
// all) lands on a standard handle, where a child's own redirection or the
// process's own output would take it. Returns the handles it found closed.
[[nodiscard]] ClosedHandles open_null_device_on_closed_standard_handles();

}  // namespace contracts
