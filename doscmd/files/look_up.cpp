/*
 * Classifies a path with lstat, and calls stat only for a symbolic link, whose target then decides
 * the kind. Failures come back as a kind, not as an error.
 */
#include "doscmd/files/look_up.h"

#include "doscmd/files/critical.h"

#include <errno.h>
#include <sys/stat.h>

namespace doscmd {
namespace {

Kind kind_of_mode(mode_t mode)
{
    return S_ISDIR(mode) ? Kind::folder : Kind::file;
}

bool is_ordinary_absence(int error_number)
{
    // stat gives ELOOP for a link that leads to itself, which thus counts as dangling without a
    // report.
    return error_number == ENOENT || error_number == ENOTDIR || error_number == ELOOP;
}

void report_unusual_absence()
{
    if (!is_ordinary_absence(errno)) {
        report_critical_error(errno, Access::other);
    }
}

}  // namespace

Found look_up(const char* path)
{
    Found found;
    if (lstat(path, &found.status) != 0) {
        report_unusual_absence();
        return Found {};
    }
    if (!S_ISLNK(found.status.st_mode)) {
        found.kind = kind_of_mode(found.status.st_mode);
        return found;
    }
    found.entry = Entry::symbolic_link;
    // Overwrites the link's own status with that of its target.
    if (stat(path, &found.status) == 0) {
        found.kind = kind_of_mode(found.status.st_mode);
        return found;
    }
    report_unusual_absence();
    found.kind = Kind::dangling_link;
    return found;
}

}  // namespace doscmd
