// The result type of every step of doscmd that can fail: either a value or
// the DOS message that tells the user why the step did not happen.
#pragma once

#include "doscmd/text/text.h"

namespace doscmd {

struct Failure {
    Text message;
    Text subject = {};     // shown right behind the message, as the switch in "Invalid switch - /X"
    Text next_line = {};   // a line shown below the message, as COPY's count of the files copied
    int error_number = 0;  // the errno behind the failure, 0 when there is none
};

// The value of a step that succeeds without producing anything.
struct Done { };

enum class Outcome { succeeded, failed };

template <typename Value = Done> class [[nodiscard]] Result {
public:
    Result(Value value)
        : value_(static_cast<Value&&>(value))
    {
    }
    Result(Failure failure)
        : outcome_(Outcome::failed)
        , failure_(failure)
    {
    }

    bool ok() const { return outcome_ == Outcome::succeeded; }
    const Failure& failure() const { return failure_; }
    Value& operator*() { return value_; }
    const Value& operator*() const { return value_; }
    Value* operator->() { return &value_; }
    const Value* operator->() const { return &value_; }
    // Hands the value over to the caller, who takes it from the result.
    Value&& take() { return static_cast<Value&&>(value_); }

private:
    // The value comes last, so that what is read of a result with a large
    // value that holds little (a path) lies together.
    Outcome outcome_ = Outcome::succeeded;
    Failure failure_ {};
    Value value_ {};
};

}  // namespace doscmd

// Yields the value of a result, or returns its failure to the caller:
//   const OpenFile source = TRY(open_source(found));
#define TRY(result)                                                                                                    \
    ({                                                                                                                 \
        auto&& try_result_ = (result);                                                                                 \
        if (!try_result_.ok())                                                                                         \
            return try_result_.failure();                                                                              \
        try_result_.take();                                                                                            \
    })
