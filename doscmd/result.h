// The result type of every step of doscmd that can fail: either a value or
// the DOS message that tells the user why the step did not happen.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace doscmd {

struct Failure {
    std::string message;
    int error_number = 0;  // the errno behind the failure, 0 when there is none
};

// The value of a step that succeeds without producing anything.
struct Done { };

template <typename Value = Done> class [[nodiscard]] Result {
public:
    Result(Value value)
        : outcome_(std::move(value))
    {
    }
    Result(Failure failure)
        : outcome_(std::move(failure))
    {
    }

    bool ok() const { return std::holds_alternative<Value>(outcome_); }
    const Failure& failure() const { return std::get<Failure>(outcome_); }
    Value& operator*() { return std::get<Value>(outcome_); }
    const Value& operator*() const { return std::get<Value>(outcome_); }
    Value* operator->() { return &std::get<Value>(outcome_); }
    const Value* operator->() const { return &std::get<Value>(outcome_); }

private:
    std::variant<Value, Failure> outcome_;
};

}  // namespace doscmd

// Returns the failure of a result to the caller, or else yields its value,
// moved out of the result: auto found = TRY(find_name(name)); A GNU
// statement expression, which g++ and clang both take.
#define TRY(result)                                                                                                    \
    ({                                                                                                                 \
        auto&& try_result_ = (result);                                                                                 \
        if (!try_result_.ok())                                                                                         \
            return try_result_.failure();                                                                              \
        std::move(*try_result_);                                                                                       \
    })
