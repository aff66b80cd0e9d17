// The commands of doscmd and the running of one command line.
#pragma once

#include "doscmd/parser.h"
#include "doscmd/result.h"

#include <string_view>

namespace doscmd {

enum class Echo { on, off };
enum class Continuation { go_on, stop };

// What lasts from one command line to the next.
struct Session {
    Echo echo = Echo::on;
    Continuation continuation = Continuation::go_on;
};

// Runs a command whose redirections are already in place.
Result<Done> run_command(const CommandLine& command_line, Session& session);

// Parses a line, redirects its handles, runs it and shows its failure, if any,
// on its standard output.
Result<Done> run_line(std::string_view line, Session& session);

}  // namespace doscmd
