// doscmd: a DOS-style command interpreter for POSIX systems.
//
//   doscmd /C LINE...   carries out one command line (the words joined with
//                       blanks) and ends
//   doscmd              carries out the lines of standard input, one a line
//
// The exit status is 0 when the (last) command did its work, 1 otherwise.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "doscmd/commands.h"
#include "doscmd/critical.h"
#include "doscmd/files.h"
#include "doscmd/handles.h"
#include "doscmd/parser.h"

namespace {

constexpr int standard_input = 0;
constexpr std::string_view prompt = "C>";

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
        if (index > 0)
            line += ' ';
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
        if (interactive)
            doscmd::show(prompt);
        if (!std::getline(std::cin, line))
            break;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        status = exit_status(doscmd::run_line(line, session));
    }
    if (interactive && session.continuation == doscmd::Continuation::go_on)
        doscmd::show("\n");
    return status;
}

}  // namespace

int main(int argument_count, char** arguments)
{
    doscmd::open_closed_standard_handles();
    doscmd::open_critical_channel(std::getenv("DOSCMD_CRITICAL_FD"));
    doscmd::Session session;
    if (argument_count >= 2 && is_command_switch(arguments[1])) {
        return exit_status(doscmd::run_line(joined_words(argument_count - 2, arguments + 2), session));
    }
    if (argument_count > 1) {
        std::cerr << "usage: doscmd [/C command line]\n";
        return EXIT_FAILURE;
    }
    return run_standard_input(session);
}
