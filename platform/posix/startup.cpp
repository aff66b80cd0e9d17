/*
 * Brings the process up in one fixed sequence: lock, command tail, environment, screen, signal
 * handlers. The presentation chosen for the screen also decides which signals are handled.
 */
#include "platform/posix/startup.h"

#include "platform/hosted/dos.h"
#include "platform/hosted/environment.h"
#include "platform/hosted/folder_lock.h"
#include "platform/hosted/psp.h"
#include "platform/hosted/screen_model.h"
#include "platform/hosted/system_upcalls.h"
#include "platform/posix/default_interpreter.h"
#include "platform/posix/output_kind.h"
#include "platform/posix/signals.h"

#include <unistd.h>

#include <cstdlib>

namespace host {

void start_machine(int argc, char** argv, char** envp)
{
    stop_unless_locked(os::lock_game_folder());
    std::vector<std::string> arguments;
    // argv[0] names the program itself and is no part of the tail.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    set_command_tail(command_tail(arguments));
    set_environment(with_default_interpreter(environment_entries(envp)));

    const OutputKind output = output_kind(STDOUT_FILENO);
    const Presentation presentation = choose_presentation(output, std::getenv("TERM"), std::getenv("NO_COLOR"));
    start_screen(presentation, output, STDOUT_FILENO);
    // Comes after start_screen, which sets the descriptor the handlers write to. Plain text sends
    // no escape sequences, so SIGTSTP and SIGCONT keep their dispositions.
    install_signal_handlers(
        presentation == Presentation::plain_text ? TerminalSignals::left_alone : TerminalSignals::handled);
}

}  // namespace host
