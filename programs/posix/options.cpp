/*
 * Passes the POSIX arguments and notes on to the shared request and answer functions, with a bare
 * newline as the line end.
 */
#include "programs/posix/options.h"

namespace host {
namespace {

constexpr SystemNotes posix_notes {
    "; without\nCOMSPEC, by the doscmd installed beside randomizer",
    ", 128+n when\nended by signal n. See randomizer(1)",
};

}  // namespace

Request request_of(int argc, char** argv)
{
    return request_of(std::vector<std::string>(argv + 1, argv + argc));
}

int answer(Request request)
{
    return answer(request, posix_notes, "\n");
}

}  // namespace host
