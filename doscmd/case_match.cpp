/*
 * Finds the entry of a folder that equals a name in any case, or gives an empty name.
 */
#include "doscmd/case_match.h"

#include "doscmd/critical.h"
#include "doscmd/file_failure.h"
#include "doscmd/listing.h"

#include <dirent.h>
#include <errno.h>

namespace doscmd {

Result<EntryName> matching_entry(const char* folder, Text part)
{
    EntryName match;
    const Listing listing(folder);
    if (listing.folder() == nullptr) {
        report_critical_error(errno, Access::other);
        return match;
    }
    // readdir returns null at the end and on failure alike; errno tells them apart.
    errno = 0;
    while (const dirent* entry = readdir(listing.folder())) {
        const Text name = entry->d_name;
        // Among several matches the first in order wins, whatever order readdir gives.
        if (equal_ignoring_case(name, part) && (match.size() == 0 || sorts_before(name, match.text()))) {
            match.clear();
            match.append(name);
        }
    }
    if (errno != 0) {
        return failed(Access::reading);
    }
    return match;
}

}  // namespace doscmd
