/*
 * Sorts a descriptor by whether it is a terminal and how large its window is.
 */
#include "platform/posix/output_kind.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace host {

OutputKind output_kind(int fd)
{
    if (!::isatty(fd)) {
        return OutputKind::other;
    }
    winsize size {};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0) {
        return OutputKind::terminal;
    }
    // A reported size of 0 means unknown, so that dimension alone never makes a terminal small.
    const bool too_narrow = size.ws_col != 0 && size.ws_col < screen_columns;
    const bool too_short = size.ws_row != 0 && size.ws_row < screen_rows;
    return too_narrow || too_short ? OutputKind::small_terminal : OutputKind::terminal;
}

}  // namespace host
