/*
 * Writes a text to standard output or standard error through one loop, which continues after a
 * partial write or an interrupting signal.
 */
#include "doscmd/text/show.h"

#include <errno.h>
#include <unistd.h>

namespace doscmd {
namespace {

void show_on(int handle, Text text)
{
    while (!text.empty()) {
        const ssize_t count = write(handle, text.data(), text.size());
        if (count == -1 && errno == EINTR) {
            continue;
        }
        // A count of 0 also ends the loop, which might otherwise never finish.
        if (count <= 0) {
            return;
        }
        text.drop_first(static_cast<size_t>(count));
    }
}

}  // namespace

void show(Text text)
{
    show_on(STDOUT_FILENO, text);
}

void show_line(Text text)
{
    show(text);
    show("\n");
}

void show_error(Text text)
{
    show_on(STDERR_FILENO, text);
}

}  // namespace doscmd
