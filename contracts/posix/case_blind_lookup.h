// DOS names on a case-sensitive file system, as the run's file check (the
// POSIX back-end's get-attributes and find-first calls) and doscmd's commands
// both find them in a folder, with the POSIX C library: a part of a name that does not exist as written is the
// entry of its folder equal to it but for the case of its ASCII letters, and
// of several such entries the one that sorts first by its bytes, so that the
// choice does not depend on the order of the folder.
//
// The look-up reports no failure itself: it returns the errno, and each
// caller tells it its own way (doscmd on its critical-error channel, the
// back-end as critical error 24h with a DOS error code). What is not shared:
// the walk over the parts of a name, because doscmd also takes device names
// and trailing dots off its names, which the back-end never sees, and the two
// sort a failed look-up of the written spelling into different answers.
#pragma once

#include <limits.h>
#include <stddef.h>

namespace contracts {

// An entry's name: at most NAME_MAX bytes and its terminating zero.
struct EntrySpelling {
    char name[NAME_MAX + 1] = {};
    size_t length = 0;  // 0 when no entry matches
};

// The step of the listing that failed.
enum class ListingStep { opening, reading };

struct MatchOutcome {
    int error = 0;  // 0, or the errno of the failed step
    ListingStep failed_step = ListingStep::opening;
};

// Finds the entry of folder ("" for the current one) that equals part (of
// part_length bytes) but for case, the one that sorts first of several, and
// puts it in match: empty when none matches or the folder cannot be opened,
// the best of the entries read before a reading that failed.
[[nodiscard]] MatchOutcome find_matching_entry(
    const char* folder, const char* part, size_t part_length, EntrySpelling& match);

}  // namespace contracts
