// The look-ups of names on a POSIX system: DOS's get-attributes call (INT
// 21h AX=4300h), find first and next (AH=4Eh, 4Fh), whether two names are
// one file, the free space (AH=36h), which DOS could not see here and which
// is not known, and the flush of DOS's buffers (AH=0Dh), which this system
// keeps for itself. Sizes are given in full. A name is found as doscmd finds
// it: "\" or "/" between folders, and each part in the exact spelling when
// that exists, else as the entry of its folder equal to it but for case that
// sorts first. For get-attributes a symbolic link that leads nowhere counts
// as a file, one to a folder as a folder; find first, which reports a size,
// finds only what stands for data, so it finds no such link. Only the
// directory attribute is reported. Each part is matched as doscmd matches
// it (contracts/case_blind_names.h); the statuses and the listings are
// asked of the system once (look_ups.h).
#include "platform/posix/attributes.h"

#include "platform/hosted/dos_errors.h"
#include "platform/hosted/vectors.h"
#include "platform/posix/look_ups.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace host {
namespace {

constexpr char dos_separator = '\\';
constexpr char host_separator = '/';

// The failures that DOS, too, reports as an ordinary refusal.
bool ordinary_failure(int error)
{
    constexpr int ordinary[] = { ENOENT, ENOTDIR, ENAMETOOLONG, ELOOP, EACCES, EPERM };
    return std::find(std::begin(ordinary), std::end(ordinary), error) != std::end(ordinary);
}

struct Found {
    int error;  // 0, or the errno of the failure
    bool folder;
};

Found look_up(const std::string& path)
{
    const Status& followed = followed_status(path);
    if (followed.error == 0) {
        return Found { 0, S_ISDIR(followed.status.st_mode) };
    }
    if ((followed.error == ENOENT || followed.error == ELOOP) && entry_status(path).error == 0) {
        return Found { 0, false };
    }
    return Found { followed.error, false };
}

struct Match {
    int error;         // 0, or the errno of a failed listing
    std::string name;  // empty when no entry matches
};

// The spelling of part in folder: as written when that exists, when it is
// known to stand in no other spelling, or when no entry matches or the
// folder cannot be listed for an ordinary reason. A listing that fails, at
// either step, gives its errno.
Match spelling_in(const std::string& folder, const std::string& part)
{
    if (folder.empty()) {
        note_name_asked(part);
    }
    if (part == "." || part == ".." || look_up(folder + part).error != ENOENT
        || (folder.empty() && known_in_one_spelling(part))) {
        return Match { 0, part };
    }
    const Spellings spellings = spellings_of(folder, part);
    Match match { ordinary_failure(spellings.error) ? 0 : spellings.error, part };
    if (!spellings.entries.empty()) {
        match.name = spellings.entries.front();
    }
    return match;
}

std::vector<std::string> parts_of(const std::string& spelling)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= spelling.size()) {
        const std::size_t end = std::min(spelling.find(host_separator, start), spelling.size());
        if (end > start) {
            parts.push_back(spelling.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

struct Resolved {
    int error;           // 0, or the errno of a listing that failed for a reason of the device
    std::string folder;  // the last part's folder: "" or ending in "/"
    std::string path;
};

Resolved resolve(const char* dos_name)
{
    std::string spelling = dos_name;
    std::replace(spelling.begin(), spelling.end(), dos_separator, host_separator);
    Resolved resolved { 0, "", "" };
    if (!spelling.empty() && spelling.front() == host_separator) {
        resolved.folder = resolved.path = std::string(1, host_separator);
    }
    const std::vector<std::string> parts = parts_of(spelling);
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const Match match = spelling_in(resolved.folder, parts[index]);
        if (match.error != 0) {
            resolved.error = match.error;
            return resolved;
        }
        resolved.path = resolved.folder + match.name;
        if (index + 1 < parts.size()) {
            resolved.folder = resolved.path + host_separator;
        }
    }
    return resolved;
}

// A search as find first began it: the folder, the spelling found first,
// and once find next asks for them (by a listing, unless the name is known
// to stand in one spelling), the other spellings still to be found.
struct Search {
    std::string folder;
    std::string found;
    bool listed = false;
    std::vector<std::string> others;
    std::size_t next = 0;
};

// The other entries of the search's folder that equal the name found but
// for case: what a search finds after the first, in the order they sort.
// Returns 0, or the errno of a listing that failed for a reason of the device.
int list_other_spellings(Search& search)
{
    search.listed = true;
    if (search.folder.empty() && known_in_one_spelling(search.found)) {
        return 0;
    }
    const Spellings spellings = spellings_of(search.folder, search.found);
    for (const std::string& entry : spellings.entries) {
        if (entry != search.found) {
            search.others.push_back(entry);
        }
    }
    return ordinary_failure(spellings.error) ? 0 : spellings.error;
}

Search search;

// A folder's size is 0, as DOS reports it.
platform::FindResult entry_found(const struct stat& status)
{
    if (S_ISDIR(status.st_mode)) {
        return platform::FindResult { 0, platform::attribute_directory, 0 };
    }
    return platform::FindResult { 0, 0, static_cast<platform::FileSize>(status.st_size) };
}

bool one_inode(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

enum class Followed : uint8_t { to_an_entry, to_nothing, not_known };

// Where the name leads; a failure that is no ordinary refusal is delivered
// as critical error 12.
Followed followed(const Resolved& name, struct stat& status)
{
    int error = name.error;
    if (error == 0) {
        const Status& found = followed_status(name.path);
        error = found.error;
        status = found.status;
    }
    if (error == 0) {
        return Followed::to_an_entry;
    }
    if (ordinary_failure(error)) {
        return Followed::to_nothing;
    }
    deliver_critical_error(critical_general_failure);
    return Followed::not_known;
}

bool folder_exists(const std::string& folder)
{
    const Status& found = followed_status(folder.empty() ? "." : folder);
    return found.error == 0 && S_ISDIR(found.status.st_mode);
}

}  // namespace

platform::AttributesResult attributes_failure(int error, const std::string& folder)
{
    switch (error) {
    case ENOENT:
        return { folder_exists(folder) ? dos_file_not_found : dos_path_not_found, 0 };
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return { dos_path_not_found, 0 };
    case EACCES:
    case EPERM:
        return { dos_access_denied, 0 };
    default:
        deliver_critical_error(critical_general_failure);
        return { dos_general_failure, 0 };
    }
}

}  // namespace host

namespace platform {

AttributesResult dos_get_attributes(const char* path)
{
    const host::Resolved name = host::resolve(path);
    if (name.error != 0) {
        return host::attributes_failure(name.error, name.folder);
    }
    const host::Found found = host::look_up(name.path);
    if (found.error != 0) {
        return host::attributes_failure(found.error, name.folder);
    }
    return AttributesResult { 0, found.folder ? attribute_directory : uint16_t { 0 } };
}

FindResult dos_find_first(const char* path)
{
    host::search = host::Search {};
    const host::Resolved name = host::resolve(path);
    if (name.error != 0) {
        return FindResult { host::attributes_failure(name.error, name.folder).error, 0, 0 };
    }
    const host::Status& found = host::followed_status(name.path);
    if (found.error != 0) {
        const int error = found.error == ELOOP ? ENOENT : found.error;
        return FindResult { host::attributes_failure(error, name.folder).error, 0, 0 };
    }
    host::search.folder = name.folder;
    host::search.found = name.path.substr(name.folder.size());
    return host::entry_found(found.status);
}

// Only the other spellings that stand for data are found.
FindResult dos_find_next()
{
    if (!host::search.listed) {
        if (const int error = host::list_other_spellings(host::search); error != 0) {
            return FindResult { host::attributes_failure(error, host::search.folder).error, 0, 0 };
        }
    }
    while (host::search.next < host::search.others.size()) {
        const std::string& spelling = host::search.others[host::search.next++];
        if (const host::Status& found = host::followed_status(host::search.folder + spelling); found.error == 0) {
            return host::entry_found(found.status);
        }
    }
    return FindResult { host::dos_no_more_files, 0, 0 };
}

// Both names resolved as DOS would find them and followed through their
// links: one file when they lead to the same inode of the same device; two
// names of it when the entries themselves are that inode. A name that cannot
// be resolved or followed for a reason of the device (an I/O error, too many
// files open) is not known, its critical error 12 delivered as get-attributes
// delivers it.
Sameness same_file(CountedName first, CountedName second)
{
    const host::Resolved one = host::resolve(std::string(first.chars, first.length).c_str());
    const host::Resolved other = host::resolve(std::string(second.chars, second.length).c_str());
    struct stat one_status { };
    struct stat other_status { };
    const host::Followed one_leads = host::followed(one, one_status);
    const host::Followed other_leads
        = one_leads == host::Followed::not_known ? one_leads : host::followed(other, other_status);
    if (one_leads == host::Followed::not_known || other_leads == host::Followed::not_known) {
        return Sameness::not_known;
    }
    if (one_leads == host::Followed::to_nothing || other_leads == host::Followed::to_nothing
        || !host::one_inode(one_status, other_status)) {
        return Sameness::different;
    }
    const host::Status& one_entry = host::entry_status(one.path);
    const host::Status& other_entry = host::entry_status(other.path);
    if (one_entry.error == 0 && other_entry.error == 0 && host::one_inode(one_entry.status, other_entry.status)) {
        return Sameness::two_names;
    }
    return Sameness::through_a_link;
}

FreeSpace dos_free_space()
{
    return FreeSpace { FreeSpace::Known::no, 0 };
}

void dos_flush_buffers()
{
    host::forget_look_ups();
}

}  // namespace platform
