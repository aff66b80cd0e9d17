// An open file descriptor, closed when it goes out of scope.
#pragma once

namespace doscmd {

class Descriptor {
public:
    static constexpr int closed = -1;

    Descriptor() = default;
    explicit Descriptor(int number)
        : number_(number)
    {
    }
    Descriptor(Descriptor&& other)
        : number_(other.release())
    {
    }
    Descriptor& operator=(Descriptor&& other);
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    int number() const { return number_; }
    // Gives the descriptor up without closing it.
    int release();

private:
    int number_ = closed;
};

}  // namespace doscmd
