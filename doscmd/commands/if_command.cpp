// IF [NOT] EXIST name command.
#include "doscmd/commands/commands.h"
#include "doscmd/files/names.h"
#include "doscmd/line/condition.h"
#include "doscmd/line/words.h"

namespace doscmd {
namespace {

// IF EXIST finds a file, a symbolic link that leads nowhere and a device, as
// on DOS; a folder is not a file.
Result<bool> condition_holds(const ExistCondition& condition)
{
    HostName found;
    TRY(find_name(condition.name, found));
    const bool exists = found.kind != Kind::missing && found.kind != Kind::folder;
    return exists != (condition.negation == Negation::negated);
}

}  // namespace

// An IF whose command is another IF goes on along the same line rather than
// into a new command line, so that nesting costs nothing per level.
Result<Done> run_if(const Invocation& invocation)
{
    Text tail = invocation.line.tail;
    for (;;) {
        const ExistCondition condition = TRY(parse_exist_condition(tail));
        if (!TRY(condition_holds(condition))) {
            return Done {};
        }
        Text rest = condition.command_text;
        if (!equal_ignoring_case(take_word(rest), "IF")) {
            return run_command(parse_command(condition.command_text), invocation.session);
        }
        tail = rest;
    }
}

}  // namespace doscmd
