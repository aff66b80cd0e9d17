// An open file descriptor, closed when it goes out of scope, and the one
// call by which doscmd opens files.
#pragma once

#include <sys/types.h>

namespace doscmd {

// Opens path (relative to the current folder) closed on exec, in one system
// call: openat on the current folder, where musl's open() follows an open
// with O_CLOEXEC by an fcntl that sets the flag again, for kernels that
// ignored it. The descriptor, or -1 with errno set.
[[nodiscard]] int open_closed_on_exec(const char* path, int flags, mode_t permissions = 0);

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
