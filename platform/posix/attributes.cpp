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
// directory attribute is reported. The case-blind match of one part is
// contracts/posix/'s, which doscmd uses too.
#include "platform/posix/attributes.h"

#include "contracts/case_blind_names.h"
#include "contracts/posix/case_blind_lookup.h"
#include "platform/hosted/dos_errors.h"
#include "platform/hosted/vectors.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace host {
namespace {

constexpr char dos_separator = '\\';
constexpr char host_separator = '/';

bool equal_ignoring_case(const std::string& left, const std::string& right)
{
    return contracts::equal_ignoring_case(left.data(), left.size(), right.data(), right.size());
}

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
    struct stat status { };
    if (::stat(path.c_str(), &status) == 0) {
        return Found { 0, S_ISDIR(status.st_mode) };
    }
    const int error = errno;
    if ((error == ENOENT || error == ELOOP) && ::lstat(path.c_str(), &status) == 0) {
        return Found { 0, false };
    }
    return Found { error, false };
}

struct Match {
    int error;         // 0, or the errno of a failed listing
    std::string name;  // empty when no entry matches
};

// A listing that fails, at either step, gives its errno.
Match matching_entry(const std::string& folder, const std::string& name)
{
    contracts::EntrySpelling spelling;
    const contracts::MatchOutcome outcome
        = contracts::find_matching_entry(folder.c_str(), name.data(), name.size(), spelling);
    return Match { outcome.error, std::string(spelling.name, spelling.length) };
}

// The spelling of part in folder: as written when that exists, or when no
// entry matches or the folder cannot be listed for an ordinary reason.
Match spelling_in(const std::string& folder, const std::string& part)
{
    if (part == "." || part == ".." || look_up(folder + part).error != ENOENT) {
        return Match { 0, part };
    }
    Match match = matching_entry(folder, part);
    if (ordinary_failure(match.error)) {
        match.error = 0;
    }
    if (match.name.empty()) {
        match.name = part;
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

// The other entries of folder that equal name but for case and stand for
// data: what a search finds after the first, in the order they sort. A
// folder that cannot be listed has none to show.
std::vector<std::string> other_spellings(const std::string& folder, const std::string& found)
{
    std::vector<std::string> others;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return others;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string candidate = entry->d_name;
        struct stat status { };
        if (candidate != found && equal_ignoring_case(candidate, found)
            && ::stat((folder + candidate).c_str(), &status) == 0) {
            others.push_back(candidate);
        }
    }
    ::closedir(listing);
    std::sort(others.begin(), others.end());
    return others;
}

// A search as find first began it: the folder and the spellings still to be found.
struct Search {
    std::string folder;
    std::vector<std::string> others;
    std::size_t next = 0;
};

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
    const int error = name.error != 0 ? name.error : ::stat(name.path.c_str(), &status) == 0 ? 0 : errno;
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
    struct stat status { };
    return ::stat(folder.empty() ? "." : folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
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
    struct stat status { };
    if (::stat(name.path.c_str(), &status) != 0) {
        const int error = errno == ELOOP ? ENOENT : errno;
        return FindResult { host::attributes_failure(error, name.folder).error, 0, 0 };
    }
    host::search.folder = name.folder;
    host::search.others = host::other_spellings(name.folder, name.path.substr(name.folder.size()));
    return host::entry_found(status);
}

FindResult dos_find_next()
{
    while (host::search.next < host::search.others.size()) {
        struct stat status { };
        const std::string& spelling = host::search.others[host::search.next++];
        if (::stat((host::search.folder + spelling).c_str(), &status) == 0) {
            return host::entry_found(status);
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
    if (::lstat(one.path.c_str(), &one_status) == 0 && ::lstat(other.path.c_str(), &other_status) == 0
        && host::one_inode(one_status, other_status)) {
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
}

}  // namespace platform
