#include "doscmd/leftovers.h"

#include "doscmd/listing.h"
#include "doscmd/path.h"

#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace doscmd {
namespace {

// Process numbers on Linux stay below 2^22; a longer run of digits is no
// name of ours.
constexpr unsigned long largest_process_number = 1UL << 22;

bool is_digit(char character)
{
    return character >= '0' && character <= '9';
}

// Takes a run of digits off the front of text: false when there is none or
// it is too long to be a process number.
bool take_number(Text& text, unsigned long& number)
{
    number = 0;
    size_t length = 0;
    while (length < text.size() && is_digit(text[length])) {
        number = number * 10 + static_cast<unsigned long>(text[length] - '0');
        if (number > largest_process_number) {
            return false;
        }
        ++length;
    }
    text.drop_first(length);
    return length > 0;
}

bool take_text(Text& text, Text expected)
{
    if (text.first(expected.size()) == expected) {
        text.drop_first(expected.size());
        return true;
    }
    return false;
}

// The process number in a name of the pattern, or 0 for any other name.
unsigned long maker_of(Text name)
{
    unsigned long process = 0;
    unsigned long serial = 0;
    if (take_text(name, temporary_prefix) && take_number(name, process) && take_text(name, "-")
        && take_number(name, serial) && name == temporary_suffix) {
        return process;
    }
    return 0;
}

bool is_gone(unsigned long process)
{
    return kill(static_cast<pid_t>(process), 0) == -1 && errno == ESRCH;
}

bool is_own_regular_file(const char* path)
{
    struct stat status { };
    return lstat(path, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid();
}

}  // namespace

void remove_leftover_temporaries(const char* folder)
{
    const Listing listing(folder);
    if (listing.folder() == nullptr) {
        return;
    }
    const unsigned long this_process = static_cast<unsigned long>(getpid());
    while (const dirent* entry = readdir(listing.folder())) {
        const unsigned long process = maker_of(entry->d_name);
        if (process == 0 || process == this_process || !is_gone(process)) {
            continue;
        }
        const Path path = joined(folder, entry->d_name);
        if (path.fit() == Fit::whole && is_own_regular_file(path.c_string())) {
            static_cast<void>(unlink(path.c_string()));
        }
    }
}

}  // namespace doscmd
