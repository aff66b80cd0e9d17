/*
 * Passes ownership of a descriptor number between objects: a move closes the number held before,
 * and emptying the source keeps two destructors from closing one number.
 */
#include "doscmd/files/descriptor.h"

#include <unistd.h>

namespace doscmd {

Descriptor& Descriptor::operator=(Descriptor&& other)
{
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
    number_ = closed;
    return number;
}

}  // namespace doscmd
