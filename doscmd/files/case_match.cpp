#include "doscmd/files/case_match.h"

#include "contracts/posix/case_blind_lookup.h"
#include "doscmd/files/critical.h"
#include "doscmd/files/file_failure.h"

#include <errno.h>

namespace doscmd {

// A folder that cannot be opened has no entry to match, but a failure to read
// one that is open is the command's failure.
Result<EntryName> matching_entry(const char* folder, Text part)
{
    EntryName match;
    contracts::EntrySpelling spelling;
    const contracts::MatchOutcome outcome = contracts::find_matching_entry(folder, part.data(), part.size(), spelling);
    if (outcome.error != 0 && outcome.failed_step == contracts::ListingStep::opening) {
        report_critical_error(outcome.error, Access::other);
        return match;
    }
    if (outcome.error != 0) {
        errno = outcome.error;
        return failed(Access::reading);
    }
    match.append(Text(spelling.name, spelling.length));
    return match;
}

}  // namespace doscmd
