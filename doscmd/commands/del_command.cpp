// DEL name and ERASE name.
#include "doscmd/commands/commands.h"
#include "doscmd/files/entry_changes.h"
#include "doscmd/files/file_failure.h"
#include "doscmd/files/names.h"

#include <errno.h>

namespace doscmd {

// Deletes the entry itself: a symbolic link goes, never what it leads to.
Result<Done> run_del(const Invocation& invocation)
{
    HostName found;
    TRY(find_name(invocation.names.words[0], found));
    if (found.kind == Kind::missing) {
        return file_failure(ENOENT, Access::other);
    }
    if (is_device(found.kind)) {
        return file_failure(EACCES, Access::other);
    }
    if (found.kind == Kind::folder && found.entry == Entry::plain) {
        return file_failure(EISDIR, Access::other);
    }
    return remove_file(found.path.c_string());
}

}  // namespace doscmd
