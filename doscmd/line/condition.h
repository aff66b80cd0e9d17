// The condition of IF: "IF [NOT] EXIST name command".
#pragma once

#include "doscmd/text/result.h"
#include "doscmd/text/text.h"

namespace doscmd {

enum class Negation { none, negated };

// The parts of the condition, as views into the IF's tail.
struct ExistCondition {
    Negation negation = Negation::none;
    Text name;
    Text command_text;
};

// The tail of an IF command; fails with "Syntax error" for any other form.
Result<ExistCondition> parse_exist_condition(Text tail);

}  // namespace doscmd
