/*
 * Turns the command line into a request and prints the answer, telling a failed write through the
 * exit status.
 */
#include "platform/posix/options.h"

#include "platform/hosted/output.h"

#include <unistd.h>

namespace host {
namespace {

constexpr int answered = 0;
constexpr int unanswered = 1;

constexpr SystemNotes posix_notes {
    "; without\nCOMSPEC, by the doscmd installed beside randomizer",
    ", 128+n when\nended by signal n. See randomizer(1)",
};

}  // namespace

Request request_of(int argc, char** argv)
{
    // Skips argv[0], the program's name; argc must be at least 1, or the range would run
    // backwards.
    return request_of(std::vector<std::string>(argv + 1, argv + argc));
}

int answer(Request request)
{
    const std::string text = answer_text(request, posix_notes, "\n");
    write_all(STDOUT_FILENO, text.data(), text.size());
    // write_all returns nothing: a failure on standard output is recorded, so it is looked up here
    // afterwards.
    if (const int error = standard_output_error(); error != 0) {
        const std::string sentence
            = "randomizer: the answer could not be written to standard output (" + output_error_text(error) + ")\n";
        write_all(STDERR_FILENO, sentence.data(), sentence.size());
        return unanswered;
    }
    return answered;
}

}  // namespace host
