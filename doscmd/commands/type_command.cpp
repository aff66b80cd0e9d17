// TYPE name.
#include "doscmd/commands/commands.h"
#include "doscmd/files/names.h"
#include "doscmd/files/open.h"
#include "doscmd/files/transfer.h"

#include <unistd.h>

namespace doscmd {
namespace {

constexpr char end_of_file_mark = 0x1A;  // TYPE stops here, as on DOS

}  // namespace

// Writes a file's bytes up to the first end-of-file mark.
Result<Done> run_type(const Invocation& invocation)
{
    HostName found;
    TRY(find_name(invocation.names.words[0], found));
    const OpenFile source = TRY(open_source(found));
    for (;;) {
        const Text bytes = TRY(read_chunk(source.file));
        const size_t mark = bytes.find(end_of_file_mark);
        TRY(write_all(STDOUT_FILENO, bytes.first(mark)));
        if (bytes.empty() || mark != Text::nowhere) {
            return Done {};
        }
    }
}

}  // namespace doscmd
