#include "platform/posix/options.h"

#include "platform/hosted/output.h"

#include <unistd.h>

namespace host {
namespace {

constexpr int answered = 0;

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
    const std::string text = answer_text(request, posix_notes, "\n");
    write_all(STDOUT_FILENO, text.data(), text.size());
    return answered;
}

}  // namespace host
