#include "doscmd/commands/line.h"

#include "doscmd/commands/commands.h"
#include "doscmd/line/line_text.h"
#include "doscmd/line/parser.h"
#include "doscmd/line/redirect.h"
#include "doscmd/text/show.h"

namespace doscmd {
namespace {

// The line that runs, without its redirections.
LineText command_text;

// Shows the message of a failure on standard output, as DOS does.
Result<Done> shown(Result<Done> result)
{
    if (result.ok()) {
        return result;
    }
    const Failure& failure = result.failure();
    show(failure.message);
    show_line(failure.subject);
    if (!failure.next_line.empty()) {
        show_line(failure.next_line);
    }
    return result;
}

}  // namespace

Result<Done> run_line(Text line, Session& session)
{
    auto command_line = parse_line(line, command_text);
    if (!command_line.ok()) {
        return shown(command_line.failure());
    }
    RedirectedHandles handles(
        session.following == Following::lines ? HandlesAfterwards::put_back : HandlesAfterwards::left);
    auto redirected = handles.apply(command_line->redirections);
    if (!redirected.ok()) {
        return shown(redirected);
    }
    return shown(run_command(*command_line, session));
}

}  // namespace doscmd
