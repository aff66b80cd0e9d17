// The standard handles that doscmd may find closed when it starts.
#pragma once

namespace doscmd {

// Opens the null device on each of standard input, output and error that is
// closed, so that no file doscmd opens later takes the place of one of them.
void open_closed_standard_handles();

}  // namespace doscmd
