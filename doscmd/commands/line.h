// The running of one command line.
#pragma once

#include "doscmd/commands/session.h"
#include "doscmd/text/result.h"
#include "doscmd/text/text.h"

namespace doscmd {

// Parses a line, redirects its handles, runs it and shows its failure, if any,
// on its standard output.
Result<Done> run_line(Text line, Session& session);

}  // namespace doscmd
