// An open file descriptor, closed when it goes out of scope.
#pragma once

namespace doscmd {

class Descriptor {
public:
    explicit Descriptor(int number = -1)
        : number_(number)
    {
    }
    Descriptor(Descriptor&& other) noexcept
        : number_(other.release())
    {
    }
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor();
    int number() const { return number_; }
    int release();

private:
    int number_;
};

}  // namespace doscmd
