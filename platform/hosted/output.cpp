#include "platform/hosted/output.h"

#include <csignal>

namespace host {
namespace {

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

}  // namespace host
