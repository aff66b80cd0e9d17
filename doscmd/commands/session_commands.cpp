// The commands that touch no file: ECHO, REM and EXIT.
#include "doscmd/commands/commands.h"
#include "doscmd/line/words.h"
#include "doscmd/text/show.h"

namespace doscmd {

// ECHO shows its tail but the one blank behind the word; ECHO alone shows
// the state that ECHO ON and ECHO OFF set.
Result<Done> run_echo(const Invocation& invocation)
{
    Text words = invocation.line.tail;
    const Text first = take_word(words);
    const Text second = take_word(words);
    const bool sets_state = second.empty() && (equal_ignoring_case(first, "ON") || equal_ignoring_case(first, "OFF"));
    if (first.empty()) {
        show_line(invocation.session.echo == Echo::on ? "ECHO is on" : "ECHO is off");
    } else if (sets_state) {
        invocation.session.echo = equal_ignoring_case(first, "ON") ? Echo::on : Echo::off;
    } else {
        show_line(invocation.line.tail.after(1));
    }
    return Done {};
}

Result<Done> run_rem(const Invocation&)
{
    return Done {};
}

Result<Done> run_exit(const Invocation& invocation)
{
    invocation.session.continuation = Continuation::stop;
    return Done {};
}

}  // namespace doscmd
