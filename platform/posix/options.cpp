#include "platform/posix/options.h"

#include "platform/hosted/output.h"

#include <unistd.h>

#include <cstring>
#include <string>

namespace host {
namespace {

constexpr int only_argument = 1;
constexpr int answered = 0;
constexpr int unanswered = 1;

constexpr char help_text[] = "Usage: randomizer [2|3|4]\n"
                             "Swaps a version of kenemy.dat drawn at random from kenemy.1 to kenemy.N into\n"
                             "place in the current folder, keeping the previous kenemy.dat as kenemy.bak.\n"
                             "N is the argument, exactly 2, 3 or 4; anything else, or nothing, means 2.\n"
                             "\n"
                             "The file work is done by the command interpreter that COMSPEC names; without\n"
                             "COMSPEC, by the doscmd installed beside randomizer.\n"
                             "\n"
                             "  --help     show this help and exit\n"
                             "  --version  show the version and exit\n"
                             "\n"
                             "Exit status: 0 after a complete run, 1 after an error report, 128+n when\n"
                             "ended by signal n. See randomizer(1).\n";

void say(const std::string& text)
{
    write_all(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace

Request request_of(int argc, char** argv)
{
    if (argc != only_argument + 1) {
        return Request::run;
    }
    if (std::strcmp(argv[only_argument], "--help") == 0) {
        return Request::show_help;
    }
    if (std::strcmp(argv[only_argument], "--version") == 0) {
        return Request::show_version;
    }
    return Request::run;
}

int answer(Request request)
{
    if (request == Request::show_help) {
        say(help_text);
    }
    if (request == Request::show_version) {
        say(std::string("randomizer (Kesk ENEMY Randomizer) ") + RANDOMIZER_VERSION + "\n");
    }
    if (const int error = standard_output_error(); error != 0) {
        const std::string sentence
            = "randomizer: the answer could not be written to standard output (" + output_error_text(error) + ")\n";
        write_all(STDERR_FILENO, sentence.data(), sentence.size());
        return unanswered;
    }
    return answered;
}

}  // namespace host
