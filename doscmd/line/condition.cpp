/*
 * Reads the words of an IF tail from left to right, each take_word shortening the tail, until the
 * rest is the command to run.
 */
#include "doscmd/line/condition.h"

#include "doscmd/line/words.h"

namespace doscmd {
namespace {

constexpr Text syntax_error = "Syntax error";

}  // namespace

Result<ExistCondition> parse_exist_condition(Text tail)
{
    ExistCondition condition;
    Text word = take_word(tail);
    if (equal_ignoring_case(word, "NOT")) {
        condition.negation = Negation::negated;
        word = take_word(tail);
    }
    if (!equal_ignoring_case(word, "EXIST")) {
        return Failure { syntax_error };
    }
    condition.name = take_word(tail);
    // Kept before the check below takes a word off tail, or the command would lose its first word.
    condition.command_text = tail;
    if (condition.name.empty() || take_word(tail).empty()) {
        return Failure { syntax_error };
    }
    return condition;
}

}  // namespace doscmd
