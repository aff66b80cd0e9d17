/*
 * Turns an errno into a DOS message: a number with a row in the table gets that row's text, and
 * one without gets a message chosen by the access. The number itself stays in the Failure either
 * way. failed also reports the error, and must run before another call changes errno.
 */
#include "doscmd/files/file_failure.h"

#include <errno.h>

namespace doscmd {
namespace {

struct MessageRow {
    int error_number;
    Text message;
};

constexpr MessageRow message_table[] = {
    { ENOENT, "File not found" },
    { ENOTDIR, "File not found" },
    { ENAMETOOLONG, "File not found" },
    { EACCES, "Access denied" },
    { EPERM, "Access denied" },
    { EROFS, "Access denied" },
    { EISDIR, "Access denied" },
    { EBUSY, "Access denied" },
    { ETXTBSY, "Access denied" },
    { EAGAIN, "Access denied" },  // a read that would wait for ever
    { ENOSPC, "Insufficient disk space" },
    { EFBIG, "Insufficient disk space" },
    { EDQUOT, "Insufficient disk space" },
};

Text fault_message(Access access)
{
    switch (access) {
    case Access::reading:
        return "Read fault";
    case Access::writing:
        return "Write fault";
    case Access::other:
        break;
    }
    return "General failure";
}

}  // namespace

Failure file_failure(int error_number, Access access)
{
    for (const MessageRow& row : message_table) {
        if (row.error_number == error_number) {
            return Failure { row.message, {}, {}, error_number };
        }
    }
    // EIO has no row, so it becomes "Read fault" for reading and "General failure" for other.
    return Failure { fault_message(access), {}, {}, error_number };
}

Failure failed(Access access)
{
    // Copied at once, so that both calls below get the same number.
    const int error_number = errno;
    report_critical_error(error_number, access);
    return file_failure(error_number, access);
}

}  // namespace doscmd
