/*
 * Classifies a path by lstat first and by stat only for a symbolic link, so that Entry describes
 * the path itself and Kind what it leads to.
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
    // ELOOP counts too, since a link that leads to itself has nothing behind it.
    return error_number == ENOENT || error_number == ENOTDIR || error_number == ELOOP;
}

void report_unusual_absence()
{
    // Reads errno, so it must directly follow the failed call.
    if (!is_ordinary_absence(errno)) {
        report_critical_error(errno, Access::other);
    }
}

}  // namespace

Found look_up(const char* path)
{
    struct stat status { };
    if (lstat(path, &status) != 0) {
        report_unusual_absence();
        return { Kind::missing, Entry::plain };
    }
    if (!S_ISLNK(status.st_mode)) {
        return { kind_of_mode(status.st_mode), Entry::plain };
    }
    if (stat(path, &status) == 0) {
        return { kind_of_mode(status.st_mode), Entry::symbolic_link };
    }
    report_unusual_absence();
    return { Kind::dangling_link, Entry::symbolic_link };
}

}  // namespace doscmd
