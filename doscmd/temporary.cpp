#include "doscmd/temporary.h"

#include "doscmd/entries.h"
#include "doscmd/file_failure.h"
#include "doscmd/open.h"
#include "doscmd/signals.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace doscmd {
namespace {

constexpr int temporary_name_attempts = 100;

// Counts the temporary files of this process, so that each has a name of its own.
unsigned temporary_serial = 0;

// FOLDER.doscmd-PID-SERIAL.tmp
Path temporary_path(Text folder)
{
    Path path = joined(folder, ".doscmd-");
    path.append_decimal(static_cast<unsigned long>(getpid()));
    path.append('-');
    path.append_decimal(++temporary_serial);
    path.append(".tmp");
    return path;
}

// Creates the file exclusively and never through a link, with its path
// recorded first, so that an ending signal always finds it.
Result<Descriptor> create_recorded(const Path& path)
{
    const EndingSignalsHeld held;
    if (record_temporary(path.text()) == Recorded::too_long) {
        return file_failure(ENAMETOOLONG, Access::writing);
    }
    auto file = open_file(path.c_string(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, Access::writing);
    if (!file.ok()) {
        forget_temporary();
    }
    return file;
}

}  // namespace

Result<Temporary> create_temporary(Text folder)
{
    catch_ending_signals();
    for (int attempt = 0;; ++attempt) {
        const Path path = temporary_path(folder);
        auto file = create_recorded(path);
        if (file.ok()) {
            return Temporary { path, file.take() };
        }
        if (file.failure().error_number != EEXIST || attempt == temporary_name_attempts) {
            return file.failure();
        }
    }
}

Result<Done> settle(const Temporary& temporary, const Result<Done>& filled, const char* destination_path)
{
    const EndingSignalsHeld held;
    Result<Done> settled = filled.ok() ? rename_replacing(temporary.path.c_string(), destination_path) : filled;
    if (!settled.ok()) {
        static_cast<void>(remove_file(temporary.path.c_string()));
    }
    forget_temporary();
    return settled;
}

}  // namespace doscmd
