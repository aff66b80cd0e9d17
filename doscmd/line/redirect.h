// Standard input and output sent to files for the time of one command.
#pragma once

#include "doscmd/files/descriptor.h"
#include "doscmd/line/parser.h"
#include "doscmd/text/result.h"

namespace doscmd {

// Holds copies of the handles that were there before and puts them back when
// it ends, or at once when a redirection cannot be made.
class RedirectedHandles {
public:
    RedirectedHandles() = default;
    RedirectedHandles(const RedirectedHandles&) = delete;
    RedirectedHandles& operator=(const RedirectedHandles&) = delete;
    ~RedirectedHandles();

    Result<Done> apply(const Redirections& redirections);

private:
    // Standard input and standard output.
    static constexpr int most_saved = 2;

    struct SavedHandle {
        int handle = 0;
        Descriptor copy;  // not open when the handle was closed before
    };

    Result<Done> redirect(const Redirections& redirections);
    void take_over(int handle, const Descriptor& replacement);
    void put_back();

    SavedHandle saved_[most_saved];
    int saved_count_ = 0;
};

}  // namespace doscmd
