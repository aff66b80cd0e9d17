// COPY source [destination] [/B] [/Y].
#include "doscmd/commands/commands.h"
#include "doscmd/files/file_failure.h"
#include "doscmd/files/name_parts.h"
#include "doscmd/files/names.h"
#include "doscmd/files/open.h"
#include "doscmd/files/status.h"
#include "doscmd/files/temporary.h"
#include "doscmd/files/transfer.h"
#include "doscmd/text/show.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace doscmd {
namespace {

constexpr Text one_file_copied = "        1 file(s) copied";
constexpr Text no_file_copied = "        0 file(s) copied";

// Where a copy of source goes: the name given, a file of source's name in a
// folder given, or one in the current folder when no name is given.
Result<Done> find_destination(const HostName& source, Text destination_name, HostName& destination)
{
    const Text source_part = last_part_of(source.path.text());
    if (destination_name.empty()) {
        return find_name(source_part, destination);
    }
    TRY(find_name(destination_name, destination));
    if (destination.kind != Kind::folder) {
        return Done {};
    }
    Path inside = joined(destination.path.text(), "/");
    if (inside.append(source_part) == Fit::cut) {
        return file_failure(ENAMETOOLONG, Access::other);
    }
    return find_name(inside.text(), destination);
}

// A destination where nothing is, or a symbolic link that leads nowhere,
// which the copy replaces.
bool takes_a_new_file(const HostName& destination)
{
    return destination.kind == Kind::missing || destination.kind == Kind::dangling_link;
}

// The copy replaces only a regular file, and never the source itself; both
// as the look-up of the destination and the opening of the source saw them.
Result<Done> refuse_copy_onto_itself(const OpenFile& source, const HostName& destination)
{
    if (takes_a_new_file(destination)) {
        return Done {};
    }
    if (destination.kind == Kind::folder) {
        return file_failure(EISDIR, Access::other);
    }
    if (!S_ISREG(destination.status.st_mode)) {
        return file_failure(EACCES, Access::other);
    }
    if (is_same_file(source.status, destination.status)) {
        return Failure { "File cannot be copied onto itself" };
    }
    return Done {};
}

enum class PermissionSource { new_file, kept };

struct Permissions {
    PermissionSource source = PermissionSource::new_file;
    mode_t bits = 0;
};

// An existing destination keeps its permissions, and one that may not be
// written is not replaced, as when it is written over in place.
Result<Permissions> permissions_to_keep(const HostName& destination)
{
    if (takes_a_new_file(destination)) {
        return Permissions {};
    }
    TRY(check_writable(destination.path.c_string()));
    return Permissions { PermissionSource::kept, destination.status.st_mode & kept_permission_bits };
}

Result<Done> fill(const OpenFile& source, Temporary& temporary, const Permissions& permissions)
{
    TRY(copy_all(source.file, temporary.file.number()));
    if (permissions.source == PermissionSource::kept) {
        TRY(set_permissions(temporary.file, permissions.bits));
    }
    return flush_to_disk(temporary.file);
}

// A new file is never more open than its source: it is made with the
// source's permissions, less the umask (as cp makes it), but never its
// set-user-ID, set-group-ID or sticky bit.
mode_t permissions_of_source(const OpenFile& source)
{
    return source.status.st_mode & access_permission_bits;
}

// Writes the copy for the destination's folder and puts it in the
// destination's place only when all of it is on the disk; on any failure the
// destination stays as it was and the new file is gone, also when a signal
// ends doscmd (see temporary.h).
Result<Done> replace_with_copy(const OpenFile& source, const HostName& destination)
{
    const Permissions permissions = TRY(permissions_to_keep(destination));
    Temporary temporary;
    TRY(create_temporary(destination.path.text(), permissions_of_source(source), temporary));
    return settle(temporary, fill(source, temporary, permissions), destination.path.c_string());
}

// A copy to NUL reads the whole source, as on DOS, and keeps nothing of it.
Result<Done> copy_to_null_device(const OpenFile& source)
{
    const Descriptor null_device = TRY(open_file(null_device_path, O_WRONLY, Access::writing));
    return copy_all(source.file, null_device.number());
}

Result<Done> copy_file(Text source_name, Text destination_name)
{
    HostName source;
    TRY(find_name(source_name, source));
    const OpenFile input = TRY(open_source(source));
    HostName destination;
    TRY(find_destination(source, destination_name, destination));
    if (destination.kind == Kind::null_device) {
        return copy_to_null_device(input);
    }
    if (destination.kind == Kind::unavailable_device) {
        return file_failure(EACCES, Access::writing);
    }
    TRY(refuse_copy_onto_itself(input, destination));
    return replace_with_copy(input, destination);
}

}  // namespace

Result<Done> run_copy(const Invocation& invocation)
{
    const Names& names = invocation.names;
    const Text destination_name = names.count > 1 ? names.words[1] : Text();
    auto copied = copy_file(names.words[0], destination_name);
    if (!copied.ok()) {
        Failure failure = copied.failure();
        failure.next_line = no_file_copied;
        return failure;
    }
    show_line(one_file_copied);
    return Done {};
}

}  // namespace doscmd
