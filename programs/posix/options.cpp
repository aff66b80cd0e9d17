#include "programs/posix/options.h"

namespace programs {
namespace {

constexpr OptionMarks posix_marks { "-" };

constexpr SystemNotes posix_notes {
    posix_marks,
    "; without\nCOMSPEC, by the doscmd installed beside randomizer",
    ", 128+n when ended by\nsignal n. See randomizer(1)",
};

std::vector<std::string> arguments_of(int argc, char** argv)
{
    return { argv + 1, argv + argc };
}

}  // namespace

Request request_of(int argc, char** argv)
{
    return request_of(arguments_of(argc, argv), posix_marks);
}

int answer(Request request, int argc, char** argv)
{
    if (request == Request::refuse_option) {
        const std::vector<std::string> words = arguments_of(argc, argv);
        return refuse({ words, words }, posix_marks, "\n");
    }
    return answer(request, posix_notes, "\n");
}

}  // namespace programs
