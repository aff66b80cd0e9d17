// The signals that end doscmd while COPY writes a named temporary file: the
// file is removed first, and doscmd then ends by the signal, so that the
// program that started it sees which one it was. A file without a name needs
// no handler: it goes with the process, and while it has a name for a moment
// the signals are held.
#pragma once

#include "doscmd/text/text.h"

#include <signal.h>

namespace doscmd {

// Catches SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE and SIGXFSZ, each but
// those that were ignored when doscmd started, which stay ignored: each is
// set once, and one found ignored then is put back. Called with the signals
// held, so that an ignored one never meets the handler in between.
void catch_ending_signals();

// Holds the ending signals back while it lasts, so that a temporary file and
// the record of it change together; one that arrives meanwhile acts after.
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

enum class Recorded { yes, too_long };

// Records the path of the temporary file that an ending signal removes; done
// before the file is created, with the signals held.
Recorded record_temporary(Text path);
void forget_temporary();

}  // namespace doscmd
