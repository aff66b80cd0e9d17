#include "doscmd/files/signals.h"

#include <limits.h>
#include <string.h>
#include <unistd.h>

namespace doscmd {
namespace {

constexpr int ending_signals[] = { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ };

// Written only while the ending signals are held, read only by the handler.
char temporary_path[PATH_MAX] = {};
volatile sig_atomic_t temporary_recorded = 0;
bool signals_caught = false;

sigset_t ending_signal_set()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal_number : ending_signals) {
        sigaddset(&signals, signal_number);
    }
    return signals;
}

// Async-signal-safe: it removes the file and raises the signal again, which
// acts with its default action (put back on entry) once the handler returns.
void remove_temporary_and_end(int signal_number)
{
    if (temporary_recorded != 0) {
        unlink(temporary_path);
    }
    raise(signal_number);
}

}  // namespace

void catch_ending_signals()
{
    if (signals_caught) {
        return;
    }
    signals_caught = true;
    struct sigaction action { };
    action.sa_handler = remove_temporary_and_end;
    action.sa_mask = ending_signal_set();
    action.sa_flags = SA_RESETHAND;
    for (const int signal_number : ending_signals) {
        struct sigaction previous { };
        if (sigaction(signal_number, &action, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            sigaction(signal_number, &previous, nullptr);
        }
    }
}

EndingSignalsHeld::EndingSignalsHeld()
{
    const sigset_t signals = ending_signal_set();
    sigprocmask(SIG_BLOCK, &signals, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld()
{
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

Recorded record_temporary(Text path)
{
    if (path.size() >= sizeof temporary_path) {
        return Recorded::too_long;
    }
    memcpy(temporary_path, path.data(), path.size());
    temporary_path[path.size()] = '\0';
    temporary_recorded = 1;
    return Recorded::yes;
}

void forget_temporary()
{
    temporary_recorded = 0;
}

}  // namespace doscmd
