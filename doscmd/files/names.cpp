#include "doscmd/files/names.h"

#include "doscmd/files/case_match.h"
#include "doscmd/files/devices.h"
#include "doscmd/files/file_failure.h"
#include "doscmd/files/look_up.h"
#include "doscmd/files/name_parts.h"
#include "doscmd/files/one_spelling.h"

#include <errno.h>

namespace doscmd {
namespace {

bool is_folder_itself_or_above(Text part)
{
    return part == "." || part == "..";
}

// The name of part in folder: as written when that exists or cannot be
// looked up, or when it is missing from the current folder but known to
// stand there in no other spelling; else the first entry that matches it.
Result<Path> resolve_part(const Path& folder, Text part)
{
    const Path written = joined(folder.text(), part);
    if (is_folder_itself_or_above(part) || look_up(written.c_string()).kind != Kind::missing
        || (folder.size() == 0 && known_in_one_spelling(part))) {
        return written;
    }
    const EntryName match = TRY(matching_entry(folder.c_string(), part));
    return match.size() == 0 ? written : joined(folder.text(), match.text());
}

// A device name in folder means the device when the folder is there, as
// "IF EXIST FOLDER\NUL" relies on.
HostName device_in(const Path& folder, Text part, Kind device)
{
    const Path path = joined(folder.text(), part);
    if (folder.size() > 0 && look_up(folder.c_string()).kind != Kind::folder) {
        return HostName { path, Kind::missing };
    }
    return HostName { path, device };
}

// Takes the next part off the front of a DOS name, without its trailing dots.
Text take_part(Text& rest)
{
    const size_t end = rest.find_any(dos_separators);
    const Text part = without_trailing_dots(rest.first(end));
    rest = end == Text::nowhere ? Text() : rest.after(end + 1);
    return part;
}

}  // namespace

Result<HostName> find_name(Text dos_name)
{
    if (dos_name.find('\0') != Text::nowhere) {
        return file_failure(ENOENT, Access::other);
    }
    Path path;
    Text rest = dos_name;
    if (!rest.empty() && dos_separators.find(rest.front()) != Text::nowhere) {
        path.append(host_separator);
    }
    while (!rest.empty()) {
        const Text part = take_part(rest);
        if (part.empty()) {
            continue;
        }
        if (const Kind device = device_kind(part); rest.empty() && is_device(device)) {
            return device_in(path, part, device);
        }
        path = TRY(resolve_part(path, part));
        if (!rest.empty()) {
            path.append(host_separator);
        }
    }
    const Found found = look_up(path.c_string());
    return HostName { path, found.kind, found.entry };
}

}  // namespace doscmd
