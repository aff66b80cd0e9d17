// Standard input and output sent to files for the time of one command.
#pragma once

#include "doscmd/descriptor.h"
#include "doscmd/parser.h"
#include "doscmd/result.h"

#include <vector>

namespace doscmd {

// Holds copies of the handles that were there before and puts them back when
// it ends.
class RedirectedHandles {
public:
    static Result<RedirectedHandles> apply(const Redirections& redirections);
    RedirectedHandles(RedirectedHandles&&) noexcept = default;
    RedirectedHandles& operator=(RedirectedHandles&&) noexcept = default;
    ~RedirectedHandles();

private:
    struct SavedHandle {
        int handle;
        Descriptor copy;  // not open when the handle was closed before
    };

    RedirectedHandles() = default;
    void take_over(int handle, Descriptor replacement);

    std::vector<SavedHandle> saved_;
};

}  // namespace doscmd
