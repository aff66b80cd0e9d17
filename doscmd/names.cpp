/*
 * Turns a DOS name into a host path by walking it part by part from the left. find_name strips a
 * part with without_trailing_dots, tests the last one for a device, and otherwise has resolve_part
 * look for it in the folder found so far, exact spelling first and then a search without regard to
 * case. look_up then tells what stands at the finished path. A part that matches nothing stays as
 * written, so the name of a file yet to be created still yields a path.
 */
#include "doscmd/names.h"

#include "doscmd/critical.h"
#include "doscmd/files.h"
#include "doscmd/parser.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

namespace doscmd {
namespace {

constexpr char host_separator = '/';
constexpr char dos_separator = '\\';
constexpr char extension_sign = '.';
constexpr char device_sign = ':';
constexpr std::string_view dropped_at_the_end = ". ";

constexpr std::string_view null_device_name = "NUL";
constexpr std::string_view unavailable_device_names[]
    = { "CON", "PRN", "AUX", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3" };

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

struct Found {
    Kind kind;
    Entry entry;
};

Kind kind_of_mode(mode_t mode)
{
    return S_ISDIR(mode) ? Kind::folder : Kind::file;
}

// These errors only mean that the name leads nowhere; look_up reports others as critical, though
// it still answers with a kind.
bool is_ordinary_absence(int error_number)
{
    return error_number == ENOENT || error_number == ENOTDIR || error_number == ELOOP;
}

// The entry at path, and what it leads to when it is a symbolic link.
Found look_up(const std::string& path)
{
    struct stat status { };
    // lstat comes first because it sees the link itself; stat alone could not tell a dangling link
    // from a missing name.
    if (lstat(path.c_str(), &status) != 0) {
        if (!is_ordinary_absence(errno)) {
            report_critical_error(errno, Access::other);
        }
        return { Kind::missing, Entry::plain };
    }
    if (!S_ISLNK(status.st_mode)) {
        return { kind_of_mode(status.st_mode), Entry::plain };
    }
    if (stat(path.c_str(), &status) == 0) {
        return { kind_of_mode(status.st_mode), Entry::symbolic_link };
    }
    if (!is_ordinary_absence(errno)) {
        report_critical_error(errno, Access::other);
    }
    return { Kind::dangling_link, Entry::symbolic_link };
}

// The entry of folder whose name equals part but for case; of several, the
// one that sorts first, so that the choice does not depend on the folder's order.
Result<std::string> matching_entry(const std::string& folder, std::string_view part)
{
    std::unique_ptr<DIR, FolderCloser> listing(opendir(folder.empty() ? "." : folder.c_str()));
    // A folder that cannot be opened does not fail the search: the part stays as written.
    if (!listing) {
        report_critical_error(errno, Access::other);
        return std::string(part);
    }
    std::string match;
    // readdir returns null both at the end and on an error, and only a changed errno tells them
    // apart.
    errno = 0;
    while (const dirent* entry = readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        // With README and Readme both present, readme finds README, as "E" sorts before "e".
        if (equal_ignoring_case(name, part) && (match.empty() || name < match)) {
            match = name;
        }
    }
    if (errno != 0) {
        report_critical_error(errno, Access::reading);
        return file_failure(errno, Access::reading);
    }
    return match.empty() ? std::string(part) : match;
}

// The name of part in folder: as written when that exists or cannot be
// looked up, else the first entry that matches it.
Result<std::string> resolve_part(const std::string& folder, std::string_view part)
{
    const std::string written = folder + std::string(part);
    // An exact name wins over a match in another case, and a dangling link counts as existing
    // here.
    if (part == "." || part == ".." || look_up(written).kind != Kind::missing) {
        return written;
    }
    return folder + TRY(matching_entry(folder, part));
}

std::string host_spelling(std::string_view dos_name)
{
    std::string path(dos_name);
    for (char& character : path) {
        if (character == dos_separator) {
            character = host_separator;
        }
    }
    return path;
}

// A device name in folder means the device when the folder is there, as
// "IF EXIST FOLDER\NUL" relies on.
HostName device_in(const std::string& folder, std::string_view part, Kind device)
{
    const std::string path = folder + std::string(part);
    if (!folder.empty() && look_up(folder).kind != Kind::folder) {
        return HostName { path, Kind::missing };
    }
    return HostName { path, device };
}

}  // namespace

std::string_view without_trailing_dots(std::string_view part)
{
    // "notes. ." becomes "notes", while ".." has no other character and is returned whole.
    const std::size_t last_kept = part.find_last_not_of(dropped_at_the_end);
    return last_kept == std::string_view::npos ? part : part.substr(0, last_kept + 1);
}

Kind device_kind(std::string_view part)
{
    part = without_trailing_dots(part);
    if (!part.empty() && part.back() == device_sign) {
        part.remove_suffix(1);
    }
    // "Com1:" has lost its colon by now, and "nul.txt" is cut to "nul"; without a dot, find gives
    // npos and substr keeps the whole part.
    const std::string_view base = part.substr(0, part.find(extension_sign));
    if (equal_ignoring_case(base, null_device_name)) {
        return Kind::null_device;
    }
    for (const std::string_view device : unavailable_device_names) {
        if (equal_ignoring_case(base, device)) {
            return Kind::unavailable_device;
        }
    }
    return Kind::missing;
}

bool is_device(Kind kind)
{
    return kind == Kind::null_device || kind == Kind::unavailable_device;
}

std::string_view folder_of(std::string_view path)
{
    const std::size_t separator = path.rfind(host_separator);
    return separator == std::string_view::npos ? std::string_view() : path.substr(0, separator + 1);
}

std::string_view last_part_of(std::string_view path)
{
    // folder_of keeps its closing "/", so its length is where the last part starts: 4 for
    // "dir/a.txt".
    return path.substr(folder_of(path).size());
}

bool has_folder(std::string_view dos_name)
{
    return dos_name.find_first_of("/\\") != std::string_view::npos;
}

Result<HostName> find_name(std::string_view dos_name)
{
    // The host calls take the path as a C string, which would end early at a zero byte.
    if (dos_name.find('\0') != std::string_view::npos) {
        return file_failure(ENOENT, Access::other);
    }
    const std::string spelling = host_spelling(dos_name);
    std::string path;
    std::string_view rest = spelling;
    if (!rest.empty() && rest.front() == host_separator) {
        path = host_separator;
    }
    while (!rest.empty()) {
        const std::size_t end = rest.find(host_separator);
        const std::string_view part = without_trailing_dots(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (part.empty()) {
            continue;
        }
        // Only a part with nothing behind it can be a device: "x\NUL" means the device, while
        // "NUL\x" takes NUL as a folder name.
        if (const Kind device = device_kind(part); rest.empty() && is_device(device)) {
            return device_in(path, part, device);
        }
        // The "/" is added only when more text follows, so that the next part can be appended
        // directly: "a\b" gives "a/" and then "a/b".
        path = TRY(resolve_part(path, part)) + (rest.empty() ? "" : "/");
    }
    const Found found = look_up(path);
    return HostName { path, found.kind, found.entry };
}

}  // namespace doscmd
