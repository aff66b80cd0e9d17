// doscmd: a DOS-style command interpreter for POSIX systems.
//
//   doscmd /C LINE...   carries out one command line (the words joined with
//                       blanks) and ends
//   doscmd              carries out the lines of standard input, one a line
//   doscmd --help       shows how to call it
//   doscmd --version    shows its version
//
// The exit status is 0 when the (last) command did its work, 1 otherwise.
#include "contracts/critical_channel.h"
#include "contracts/posix/standard_handles.h"
#include "doscmd/commands/line.h"
#include "doscmd/files/critical.h"
#include "doscmd/files/one_spelling.h"
#include "doscmd/line/line_reader.h"
#include "doscmd/line/line_text.h"
#include "doscmd/text/show.h"

#include <stdlib.h>
#include <unistd.h>

namespace {

using doscmd::Text;

constexpr Text prompt = "C>";
constexpr Text usage = "usage: doscmd [/C command line]\n";
constexpr Text help = "Carries out a DOS command line with /C, or else the lines of standard input, one a line.\n"
                      "Commands: IF [NOT] EXIST, DEL, ERASE, REN, RENAME, COPY, TYPE, ECHO, REM, EXIT.\n"
                      "Redirections: >file, >>file, <file; NUL is the null device.\n";
constexpr Text version = "doscmd " DOSCMD_VERSION "\n";

// The line of /C, and the lines of standard input.
doscmd::LineText joined_line;
doscmd::LineReader standard_input(STDIN_FILENO);

int exit_status(const doscmd::Result<doscmd::Done>& result)
{
    return result.ok() ? EXIT_SUCCESS : EXIT_FAILURE;
}

int line_too_long()
{
    doscmd::show_line(doscmd::line_too_long);
    return EXIT_FAILURE;
}

bool is_command_switch(Text word)
{
    return doscmd::equal_ignoring_case(word, "/C");
}

int run_joined_words(int count, char** words, doscmd::Session& session)
{
    session.following = doscmd::Following::nothing;
    for (int index = 0; index < count; ++index) {
        if (index > 0) {
            joined_line.append(' ');
        }
        joined_line.append(words[index]);
    }
    if (joined_line.fit() == doscmd::Fit::cut) {
        return line_too_long();
    }
    return exit_status(doscmd::run_line(joined_line.text(), session));
}

int run_line_of_input(const doscmd::InputLine& line, doscmd::Session& session)
{
    if (line.end == doscmd::LineEnd::too_long) {
        return line_too_long();
    }
    return exit_status(doscmd::run_line(line.text, session));
}

int run_standard_input(doscmd::Session& session)
{
    const bool interactive = isatty(STDIN_FILENO) == 1;
    int status = EXIT_SUCCESS;
    while (session.continuation == doscmd::Continuation::go_on) {
        if (interactive) {
            doscmd::show(prompt);
        }
        const doscmd::InputLine line = standard_input.next();
        if (line.end == doscmd::LineEnd::end_of_input) {
            break;
        }
        status = run_line_of_input(line, session);
    }
    if (interactive && session.continuation == doscmd::Continuation::go_on) {
        doscmd::show("\n");
    }
    return status;
}

}  // namespace

int main(int argument_count, char** arguments)
{
    // Which handles were closed matters not: a command's output sent to the
    // null device is what DOS does with a handle that leads nowhere.
    static_cast<void>(contracts::open_null_device_on_closed_standard_handles());
    doscmd::open_critical_channel(getenv(critical_channel::variable_name));
    doscmd::take_names_in_one_spelling(getenv(critical_channel::one_spelling_variable_name));
    doscmd::Session session;
    const Text first = argument_count >= 2 ? Text(arguments[1]) : Text();
    if (is_command_switch(first)) {
        return run_joined_words(argument_count - 2, arguments + 2, session);
    }
    if (argument_count == 2 && first == "--help") {
        doscmd::show(usage);
        doscmd::show(help);
        return EXIT_SUCCESS;
    }
    if (argument_count == 2 && first == "--version") {
        doscmd::show(version);
        return EXIT_SUCCESS;
    }
    if (argument_count > 1) {
        doscmd::show_error(usage);
        return EXIT_FAILURE;
    }
    return run_standard_input(session);
}
