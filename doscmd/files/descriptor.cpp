/*
 * Opens files closed on exec and gives each descriptor one owner, since a move empties its source
 * through release().
 */
#include "doscmd/files/descriptor.h"

#include <fcntl.h>
#include <unistd.h>

namespace doscmd {

int open_closed_on_exec(const char* path, int flags, mode_t permissions)
{
    return openat(AT_FDCWD, path, flags | O_CLOEXEC, permissions);
}

Descriptor& Descriptor::operator=(Descriptor&& other)
{
    // Without this test, a self-move would close the descriptor and then keep its stale number.
    if (this != &other) {
        if (number_ != closed) {
            close(number_);
        }
        number_ = other.release();
    }
    return *this;
}

Descriptor::~Descriptor()
{
    if (number_ != closed) {
        close(number_);
    }
}

int Descriptor::release()
{
    const int number = number_;
    // The destructor now skips its close; the caller owns the number.
    number_ = closed;
    return number;
}

}  // namespace doscmd
