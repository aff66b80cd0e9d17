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

enum class Looked { no, yes };

bool is_folder_itself_or_above(Text part)
{
    return part == "." || part == "..";
}

// What a look-up found at the path that a part ended, where the path is
// still the one looked at.
struct PartFound {
    Found found;
    Looked looked = Looked::no;
};

// Adds the name of part to path, the folder where it stands: as written
// when that exists or cannot be looked up, or when it is missing from the
// current folder but known to stand there in no other spelling; else the
// first entry that matches it.
Result<PartFound> add_part(Path& path, Text part)
{
    const size_t folder_size = path.size();
    path.append(part);
    if (is_folder_itself_or_above(part)) {
        return PartFound {};
    }
    const Found written = look_up(path.c_string());
    if (written.kind != Kind::missing || (folder_size == 0 && known_in_one_spelling(part))) {
        return PartFound { written, Looked::yes };
    }
    path.cut_back_to(folder_size);
    const EntryName match = TRY(matching_entry(path.c_string(), part));
    if (match.size() == 0) {
        path.append(part);
        return PartFound { written, Looked::yes };
    }
    path.append(match.text());
    return PartFound {};
}

// A device name in a folder means the device when the folder is there, as
// "IF EXIST FOLDER\NUL" relies on; found.path holds the folder.
void take_device(HostName& found, Text part, Kind device)
{
    const bool folder_is_there = found.path.size() == 0 || look_up(found.path.c_string()).kind == Kind::folder;
    found.path.append(part);
    found.kind = folder_is_there ? device : Kind::missing;
}

void start_over(HostName& found)
{
    found.path.clear();
    found.kind = Kind::missing;
    found.entry = Entry::plain;
    found.status = {};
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

Result<Done> find_name(Text dos_name, HostName& found)
{
    start_over(found);
    if (dos_name.find('\0') != Text::nowhere) {
        return file_failure(ENOENT, Access::other);
    }
    Path& path = found.path;
    Text rest = dos_name;
    if (!rest.empty() && dos_separators.find(rest.front()) != Text::nowhere) {
        path.append(host_separator);
    }
    PartFound last;
    while (!rest.empty()) {
        const Text part = take_part(rest);
        if (part.empty()) {
            continue;
        }
        if (const Kind device = device_kind(part); rest.empty() && is_device(device)) {
            take_device(found, part, device);
            return Done {};
        }
        last = TRY(add_part(path, part));
        if (!rest.empty()) {
            path.append(host_separator);
            last = PartFound {};
        }
    }
    const Found whole = last.looked == Looked::yes ? last.found : look_up(path.c_string());
    found.kind = whole.kind;
    found.entry = whole.entry;
    found.status = whole.status;
    return Done {};
}

}  // namespace doscmd
