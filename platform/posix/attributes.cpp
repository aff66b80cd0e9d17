// DOS's get-attributes call (INT 21h AX=4300h) on a POSIX system. A name is
// found as doscmd finds it: "\" or "/" between folders, and each part in the
// exact spelling when that exists, else as the entry of its folder equal to
// it but for case that sorts first. A symbolic link that leads nowhere counts
// as a file, one to a folder as a folder. Only the directory attribute is
// reported.
#include "platform/posix/attributes.h"

#include "platform/hosted/dos_errors.h"
#include "platform/hosted/vectors.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace host {
namespace {

constexpr char dos_separator = '\\';
constexpr char host_separator = '/';

char lower_case(char character)
{
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

bool equal_ignoring_case(const std::string& left, const std::string& right)
{
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
        [](char a, char b) { return lower_case(a) == lower_case(b); });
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

Match matching_entry(const std::string& folder, const std::string& name)
{
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return Match { errno, "" };
    }
    Match match { 0, "" };
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            match.error = errno;
            break;
        }
        const std::string candidate = entry->d_name;
        if (equal_ignoring_case(candidate, name) && (match.name.empty() || candidate < match.name)) {
            match.name = candidate;
        }
    }
    ::closedir(listing);
    return match;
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

}  // namespace platform
