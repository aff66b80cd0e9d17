/*
 * Hands a descriptor number from one object to another and closes it with its last holder; -1
 * marks an object that holds none.
 */
#include "doscmd/descriptor.h"

#include <unistd.h>

namespace doscmd {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    if (this != &other) {
        if (number_ != -1) {
            close(number_);
        }
        number_ = other.release();
    }
    return *this;
}

Descriptor::~Descriptor()
{
    if (number_ != -1) {
        close(number_);
    }
}

int Descriptor::release()
{
    const int number = number_;
    number_ = -1;
    return number;
}

}  // namespace doscmd
