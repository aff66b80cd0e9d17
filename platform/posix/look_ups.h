// What the run's checks ask of the system about names, asked once: each
// name's status (through links and of the entry itself) once between two
// command lines, and the spellings of the current folder's names from one
// listing for all of them; in a folder so large that listing it costs more,
// by looking for each spelling of a name of few letters instead. A command line may change any file, so the
// statuses and the listing are forgotten when one runs, and when DOS's
// buffers are flushed (a look-up after a flush must see the disk). What
// outlasts a command line is only which names stand in the folder in no
// other spelling than as written: the folder is locked for the whole run
// (each interpreter inherits the lock), so no other run can add a spelling,
// and the interpreter is told these names, so that it makes them as
// written (contracts/critical_channel.h).
#pragma once

#include "contracts/posix/case_blind_lookup.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace host {

struct Status {
    int error;  // 0, or the errno of the failed look-up
    struct stat status;
};

// stat() of path, asked once between two command lines.
[[nodiscard]] const Status& followed_status(const std::string& path);

// lstat() of path, likewise.
[[nodiscard]] const Status& entry_status(const std::string& path);

struct Spellings {
    int error = 0;  // 0, or the errno of the failed step of the listing
    contracts::ListingStep failed_step = contracts::ListingStep::opening;
    std::vector<std::string> entries;  // equal to the name but for case, sorted by their bytes
};

// The entries of folder ("" or ending in "/") equal to part but for case:
// those read before a failure when the listing fails. In the current folder
// one listing answers for every name asked about there, and in a large one
// the name's spellings are looked for one by one where that settles it.
[[nodiscard]] Spellings spellings_of(const std::string& folder, const std::string& part);

// Notes part as a name of the current folder that the run asks about: the
// listing looks for it too.
void note_name_asked(const std::string& part);

// Whether part is known to stand in the current folder in no other spelling
// than as written (whether or not it stands there at all).
[[nodiscard]] bool known_in_one_spelling(const std::string& part);

// The names known to stand in one spelling, each followed by
// critical_channel::one_spelling_end; "" when none is known.
[[nodiscard]] std::string names_in_one_spelling();

// Files may have changed: the statuses and the listing go.
void forget_look_ups();

}  // namespace host
