// The commands: the running of one command, found in the table of commands
// (command_table.cpp); a command as it runs, with its line, the names among
// its words and the session; and the commands, each in a file of its own.
#pragma once

#include "doscmd/commands/session.h"
#include "doscmd/line/parser.h"
#include "doscmd/text/result.h"
#include "doscmd/text/text.h"

#include <stddef.h>

namespace doscmd {

// The most names that any command takes.
inline constexpr size_t most_names = 2;

// The words of a command that are not switches, as many as it takes.
struct Names {
    Text words[most_names];
    size_t count = 0;
};

struct Invocation {
    const CommandLine& line;
    Names names;
    Session& session;
};

// Runs a command whose redirections are already in place.
Result<Done> run_command(const CommandLine& command_line, Session& session);

Result<Done> run_if(const Invocation& invocation);
Result<Done> run_del(const Invocation& invocation);
Result<Done> run_ren(const Invocation& invocation);
Result<Done> run_copy(const Invocation& invocation);
Result<Done> run_type(const Invocation& invocation);
Result<Done> run_echo(const Invocation& invocation);
Result<Done> run_rem(const Invocation& invocation);
Result<Done> run_exit(const Invocation& invocation);

}  // namespace doscmd
