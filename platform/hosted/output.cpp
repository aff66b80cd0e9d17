/*
 * Holds one process-wide error number, which end_process reads last, so that a screen lost at any
 * earlier point decides the exit status. Buffered output must be flushed before end_process is
 * called: it flushes nothing itself.
 */
#include "platform/hosted/output.h"

#include <csignal>
#include <cstdlib>

namespace host {
namespace {

constexpr int standard_error_descriptor = 2;
constexpr int lost_screen_status = 1;

static_assert(sizeof(int) <= sizeof(sig_atomic_t), "an error number is kept where a signal handler may write");
volatile sig_atomic_t first_output_error = 0;

}  // namespace

int standard_output_error()
{
    return first_output_error;
}

void record_standard_output_error(int error)
{
    if (first_output_error == 0) {
        first_output_error = error;
    }
}

std::string lost_screen_sentence(int error, RunEnd run_end)
{
    const std::string start
        = "randomizer: the screen could not be written to standard output (" + os::output_error_text(error) + ")";
    if (run_end == RunEnd::complete) {
        return start + "; the run itself was complete";
    }
    return start + ", so its error report is lost: the sentence above says what failed";
}

void say_on_standard_error(const std::string& sentence)
{
    os::write_all(standard_error_descriptor, sentence.data(), sentence.size());
}

void end_process(int status)
{
    if (const int error = standard_output_error(); error != 0) {
        // Status 0 selects the sentence for a complete run; any other says that the report stands
        // above, so the caller must have written it on standard error first.
        say_on_standard_error(lost_screen_sentence(error, status == 0 ? RunEnd::complete : RunEnd::reported) + "\n");
        std::exit(lost_screen_status);
    }
    std::exit(status);
}

}  // namespace host
