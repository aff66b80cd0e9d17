/*
 * Writes text to standard output, repeating the call until all is written or it fails.
 */
#include "doscmd/show.h"

#include <unistd.h>

#include <cerrno>

namespace doscmd {
namespace {

constexpr int standard_output = 1;

}  // namespace

void show(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t count = write(standard_output, text.data(), text.size());
        if (count == -1 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return;
        }
        // write may take fewer bytes than asked; the rest goes out in the next round.
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

void show_line(std::string_view text)
{
    show(text);
    show("\n");
}

}  // namespace doscmd
