// REN old new and RENAME old new.
#include "doscmd/commands/commands.h"
#include "doscmd/files/entry_changes.h"
#include "doscmd/files/file_failure.h"
#include "doscmd/files/name_parts.h"
#include "doscmd/files/names.h"

#include <errno.h>

namespace doscmd {
namespace {

constexpr Text rename_failed = "Duplicate file name or file not found";

bool means_the_name_is_taken_or_gone(const Failure& failure)
{
    return failure.error_number == EEXIST || failure.error_number == ENOENT;
}

// The file keeps its folder; the new name is found there like any other, so
// that it fails when it exists in any case.
Result<Done> rename_file(Text old_name, Text new_name)
{
    if (has_folder(new_name)) {
        return Failure { "Invalid parameter" };
    }
    HostName source;
    TRY(find_name(old_name, source));
    if (source.kind != Kind::file) {
        return Failure { rename_failed };
    }
    const Path new_dos_name = joined(folder_of(source.path.text()), new_name);
    if (new_dos_name.fit() == Fit::cut) {
        return file_failure(ENAMETOOLONG, Access::other);
    }
    HostName target;
    TRY(find_name(new_dos_name.text(), target));
    if (target.kind != Kind::missing) {
        return Failure { rename_failed };
    }
    auto renamed = rename_without_replacing(source.path.c_string(), target.path.c_string());
    if (!renamed.ok() && means_the_name_is_taken_or_gone(renamed.failure())) {
        return Failure { rename_failed };
    }
    return renamed;
}

}  // namespace

Result<Done> run_ren(const Invocation& invocation)
{
    return rename_file(invocation.names.words[0], invocation.names.words[1]);
}

}  // namespace doscmd
