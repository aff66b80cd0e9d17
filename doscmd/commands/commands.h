// The running of one command, found in the table of commands.
#pragma once

#include "doscmd/commands/session.h"
#include "doscmd/line/parser.h"
#include "doscmd/text/result.h"

namespace doscmd {

// Runs a command whose redirections are already in place.
Result<Done> run_command(const CommandLine& command_line, Session& session);

}  // namespace doscmd
