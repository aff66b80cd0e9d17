// Standard input and output sent to files for the time of one command.
#pragma once

#include "doscmd/files/descriptor.h"
#include "doscmd/line/parser.h"
#include "doscmd/text/result.h"

namespace doscmd {

// Whether the handles that were there before are put back at the end: not
// where nothing is done with them after (the last line of doscmd).
enum class HandlesAfterwards { put_back, left };

// Holds copies of the handles that were there before and puts them back when
// it ends, or at once when a redirection cannot be made; or, where they are
// left, neither copies nor puts back anything.
class RedirectedHandles {
public:
    explicit RedirectedHandles(HandlesAfterwards afterwards)
        : afterwards_(afterwards)
    {
    }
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

    HandlesAfterwards afterwards_;
    SavedHandle saved_[most_saved];
    int saved_count_ = 0;
};

}  // namespace doscmd
