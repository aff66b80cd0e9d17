/*
 * Scans a folder once, holding only the best candidate so far in the caller's match.
 * find_matching_entry clears match and opens the listing; best_match then reads on past a first
 * hit, since a later entry may sort earlier. A match length of 0 means no candidate yet, so the
 * clearing must precede the scan.
 */
#include "contracts/posix/case_blind_lookup.h"

#include "contracts/case_blind_names.h"

#include <dirent.h>
#include <errno.h>
#include <string.h>

namespace contracts {
namespace {

bool sorts_before(const char* left, size_t left_length, const EntrySpelling& right)
{
    const size_t shorter = left_length < right.length ? left_length : right.length;
    // Bytes decide first, so "README" precedes "Readme" (0x45 < 0x65 at the second byte); on a
    // shared prefix the shorter name wins.
    const int order = memcmp(left, right.name, shorter);
    return order < 0 || (order == 0 && left_length < right.length);
}

void keep(const char* name, size_t length, EntrySpelling& match)
{
    // The length must be at most NAME_MAX, leaving room for the zero.
    memcpy(match.name, name, length);
    match.name[length] = '\0';
    match.length = length;
}

// The best match in an open listing: 0, or the errno of a failed reading.
int best_match(DIR* listing, const char* part, size_t part_length, EntrySpelling& match)
{
    for (;;) {
        // readdir returns null both at the end and on failure, and only a failure sets errno, so a
        // stale value would pass for an error.
        errno = 0;
        const dirent* entry = readdir(listing);
        if (entry == nullptr) {
            return errno;
        }
        const size_t length = strlen(entry->d_name);
        if (equal_ignoring_case(entry->d_name, length, part, part_length)
            && (match.length == 0 || sorts_before(entry->d_name, length, match))) {
            keep(entry->d_name, length, match);
        }
    }
}

}  // namespace

MatchOutcome find_matching_entry(const char* folder, const char* part, size_t part_length, EntrySpelling& match)
{
    match = EntrySpelling {};
    DIR* listing = opendir(*folder == '\0' ? "." : folder);
    if (listing == nullptr) {
        return MatchOutcome { errno, ListingStep::opening };
    }
    const int error = best_match(listing, part, part_length, match);
    // The error is already held in a local, because closedir may change errno.
    closedir(listing);
    return error == 0 ? MatchOutcome {} : MatchOutcome { error, ListingStep::reading };
}

}  // namespace contracts
