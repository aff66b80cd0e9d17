// doscmd: a DOS-style command interpreter for POSIX systems.
//
//   doscmd /C LINE...   carries out one command line (the words joined with
//                       blanks) and ends
//   doscmd              carries out the lines of standard input, one a line
//   doscmd --help       shows how to call it
//   doscmd --version    shows its version
//
// The exit status is 0 when the (last) command did its work, 1 otherwise.
#include "doscmd/commands.h"
#include "doscmd/critical.h"
#include "doscmd/handles.h"
#include "doscmd/parser.h"
#include "doscmd/show.h"
#include "platform/posix/critical_channel.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr int standard_input = 0;
constexpr std::string_view prompt = "C>";
constexpr std::string_view usage = "usage: doscmd [/C command line]\n";
constexpr std::string_view help
    = "Carries out a DOS command line with /C, or else the lines of standard input, one a line.\n"
      "Commands: IF [NOT] EXIST, DEL, ERASE, REN, RENAME, COPY, TYPE, ECHO, REM, EXIT.\n"
      "Redirections: >file, >>file, <file; NUL is the null device.\n";
constexpr std::string_view version = "doscmd " DOSCMD_VERSION "\n";

int exit_status(const doscmd::Result<doscmd::Done>& result)
{
    return result.ok() ? EXIT_SUCCESS : EXIT_FAILURE;
}

bool is_command_switch(std::string_view word)
{
    return doscmd::equal_ignoring_case(word, "/C");
}

std::string joined_words(int count, char** words)
{
    std::string line;
    for (int index = 0; index < count; ++index) {
        if (index > 0) {
            line += ' ';
        }
        line += words[index];
    }
    return line;
}

int run_standard_input(doscmd::Session& session)
{
    const bool interactive = isatty(standard_input) == 1;
    int status = EXIT_SUCCESS;
    std::string line;
    while (session.continuation == doscmd::Continuation::go_on) {
        if (interactive) {
            doscmd::show(prompt);
        }
        if (!std::getline(std::cin, line)) {
            break;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        status = exit_status(doscmd::run_line(line, session));
    }
    if (interactive && session.continuation == doscmd::Continuation::go_on) {
        doscmd::show("\n");
    }
    return status;
}

}  // namespace

int main(int argument_count, char** arguments)
{
    doscmd::open_closed_standard_handles();
    doscmd::open_critical_channel(std::getenv(critical_channel::variable_name));
    doscmd::Session session;
    const std::string_view first = argument_count >= 2 ? arguments[1] : "";
    if (is_command_switch(first)) {
        return exit_status(doscmd::run_line(joined_words(argument_count - 2, arguments + 2), session));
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
        std::cerr << usage;
        return EXIT_FAILURE;
    }
    return run_standard_input(session);
}
