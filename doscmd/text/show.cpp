#include "doscmd/text/show.h"

#include <errno.h>
#include <sys/uio.h>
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

// The text and its line end in one call where the handle takes both at once;
// what it does not take goes as show would send it.
void show_line(Text text)
{
    char line_end = '\n';
    iovec parts[] = { { const_cast<char*>(text.data()), text.size() }, { &line_end, 1 } };
    ssize_t count = -1;
    do {
        count = writev(STDOUT_FILENO, parts, 2);
    } while (count == -1 && errno == EINTR);
    const size_t written = count > 0 ? static_cast<size_t>(count) : 0;
    if (written > text.size()) {
        return;
    }
    if (count > 0) {
        show(text.after(written));
    }
    show(Text(&line_end, 1));
}

void show_error(Text text)
{
    show_on(STDERR_FILENO, text);
}

}  // namespace doscmd
