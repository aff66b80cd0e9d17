// The running of one command line.
#pragma once

#include "doscmd/result.h"
#include "doscmd/session.h"
#include "doscmd/text.h"

namespace doscmd {

// Parses a line, redirects its handles, runs it and shows its failure, if any,
// on its standard output.
Result<Done> run_line(Text line, Session& session);

}  // namespace doscmd
