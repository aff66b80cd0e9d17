// The look-ups of names on Windows: get-attributes (INT 21h AX=4300h), find
// first and next (AH=4Eh, 4Fh), whether two names are one file, the free
// space (AH=36h), not known here, and the flush of DOS's buffers (AH=0Dh),
// which Windows keeps for itself. Get-attributes is GetFileAttributesW,
// which opens nothing and finds names whatever their case, as DOS does. The
// attribute bits of DOS keep their places in Windows's (read-only 01h,
// hidden 02h, system 04h, directory 10h, archive 20h). Sizes are given in
// full. A failure that is no ordinary refusal is the device's: it is
// delivered as critical error 12 (general failure), as INT 24h would be, and
// the call fails with error 1Fh.
#include "platform/hosted/dos_errors.h"
#include "platform/hosted/vectors.h"
#include "platform/machine.h"
#include "platform/windows/error_codes.h"
#include "platform/windows/text.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr DWORD dos_attribute_bits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
    | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;

}  // namespace

AttributesResult dos_get_attributes(const char* path)
{
    const DWORD attributes = GetFileAttributesW(host::wide_of(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        return AttributesResult { 0, static_cast<uint16_t>(attributes & dos_attribute_bits) };
    }
    if (const uint16_t error = host::dos_error_for_look_up(GetLastError()); error != 0) {
        return AttributesResult { error, 0 };
    }
    host::deliver_critical_error(host::critical_general_failure);
    return AttributesResult { host::dos_general_failure, 0 };
}

namespace {

// Whether a handle leads through links to what they name, or stands for the
// entry itself.
enum class Links : uint8_t { followed, not_followed };

// A handle on what path names that reads and writes nothing: for the
// identity and size of a file or folder.
HANDLE identity_handle(const wchar_t* path, Links links)
{
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (links == Links::followed ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return CreateFileW(
        path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags, nullptr);
}

struct Identity {
    bool found;
    BY_HANDLE_FILE_INFORMATION information;
};

Identity identity_of(const wchar_t* path, Links links = Links::followed)
{
    Identity identity { false, {} };
    const HANDLE handle = identity_handle(path, links);
    if (handle != INVALID_HANDLE_VALUE) {
        identity.found = GetFileInformationByHandle(handle, &identity.information) != 0;
        CloseHandle(handle);
    }
    return identity;
}

FileSize size_of(DWORD high, DWORD low)
{
    return (FileSize { high } << 32) | low;
}

// The search find first made, for find next: its folder (with its
// separator), every entry it found and the next to give.
struct Search {
    std::wstring folder;
    std::vector<WIN32_FIND_DATAW> entries;
    std::size_t next = 0;
};

Search search;

FindResult search_failed(DWORD windows_error)
{
    if (windows_error == ERROR_NO_MORE_FILES) {
        return FindResult { host::dos_no_more_files, 0, 0 };
    }
    if (const uint16_t error = host::dos_error_for_look_up(windows_error); error != 0) {
        return FindResult { error, 0, 0 };
    }
    host::deliver_critical_error(host::critical_general_failure);
    return FindResult { host::dos_general_failure, 0, 0 };
}

// An entry as DOS reports it. A link is followed to what it leads to, for
// its size; one that leads nowhere names no data and is not found.
FindResult entry_found(const WIN32_FIND_DATAW& entry)
{
    const uint8_t attributes = static_cast<uint8_t>(entry.dwFileAttributes & dos_attribute_bits);
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return FindResult { 0, attributes, size_of(entry.nFileSizeHigh, entry.nFileSizeLow) };
    }
    const Identity target = identity_of((search.folder + entry.cFileName).c_str());
    if (!target.found) {
        return FindResult { host::dos_file_not_found, 0, 0 };
    }
    return FindResult { 0, attributes, size_of(target.information.nFileSizeHigh, target.information.nFileSizeLow) };
}

bool equal_ignoring_case(const wchar_t* left, const std::wstring& right)
{
    return CompareStringOrdinal(left, -1, right.c_str(), static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

// The entries of the search's folder that spell name in any case (by their
// long or their short name), the one spelt exactly as name first. The folder
// is searched for name with its last character a wildcard, which Windows
// matches whatever the case, also in a folder that tells case apart.
DWORD find_spellings(const std::wstring& name)
{
    std::wstring pattern = search.folder + name;
    if (!name.empty()) {
        pattern.back() = L'?';
    }
    WIN32_FIND_DATAW entry;
    const HANDLE handle = FindFirstFileW(pattern.c_str(), &entry);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError();
    }
    do {
        if (equal_ignoring_case(entry.cFileName, name) || equal_ignoring_case(entry.cAlternateFileName, name)) {
            search.entries.push_back(entry);
        }
    } while (FindNextFileW(handle, &entry) != 0);
    const DWORD error = GetLastError();
    FindClose(handle);
    std::stable_partition(search.entries.begin(), search.entries.end(),
        [&](const WIN32_FIND_DATAW& found) { return name == found.cFileName; });
    return error == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : error;
}

}  // namespace

// FindFirstFileW, which opens nothing, as AH=4Eh: a name without wildcards
// is found whatever its case, as on DOS, and find next gives its other
// spellings, where the folder tells case apart.
FindResult dos_find_first(const char* path)
{
    const std::wstring wide = host::wide_of(path);
    const std::size_t separator = wide.find_last_of(L"\\/:");
    search = Search {};
    search.folder = separator == std::wstring::npos ? std::wstring() : wide.substr(0, separator + 1);
    if (const DWORD error = find_spellings(wide.substr(search.folder.size())); error != ERROR_SUCCESS) {
        return search_failed(error);
    }
    if (search.entries.empty()) {
        return FindResult { host::dos_file_not_found, 0, 0 };
    }
    return dos_find_next();
}

FindResult dos_find_next()
{
    if (search.next == search.entries.size()) {
        return FindResult { host::dos_no_more_files, 0, 0 };
    }
    return entry_found(search.entries[search.next++]);
}

namespace {

bool same_identity(const Identity& one, const Identity& other)
{
    return one.found && other.found && one.information.dwVolumeSerialNumber == other.information.dwVolumeSerialNumber
        && one.information.nFileIndexHigh == other.information.nFileIndexHigh
        && one.information.nFileIndexLow == other.information.nFileIndexLow;
}

// What the name leads to through its links. A failure that is no ordinary
// refusal (nor a loop of links, which leads nowhere) leaves it not known,
// its critical error 12 delivered as get-attributes delivers it.
struct Followed {
    Identity identity;
    bool known;
};

Followed followed_identity(const std::wstring& name)
{
    const Identity identity = identity_of(name.c_str());
    const DWORD error = identity.found ? 0 : GetLastError();
    if (!identity.found && error != ERROR_CANT_RESOLVE_FILENAME && host::dos_error_for_look_up(error) == 0) {
        host::deliver_critical_error(host::critical_general_failure);
        return Followed { identity, false };
    }
    return Followed { identity, true };
}

}  // namespace

// One file when both names lead, through their links, to the same file
// index on the same volume; two names of it when the entries themselves are.
Sameness same_file(CountedName first, CountedName second)
{
    const std::wstring one = host::wide_of(std::string_view(first.chars, first.length));
    const std::wstring other = host::wide_of(std::string_view(second.chars, second.length));
    const Followed one_target = followed_identity(one);
    const Followed other_target = one_target.known ? followed_identity(other) : one_target;
    if (!one_target.known || !other_target.known) {
        return Sameness::not_known;
    }
    if (!same_identity(one_target.identity, other_target.identity)) {
        return Sameness::different;
    }
    return same_identity(identity_of(one.c_str(), Links::not_followed), identity_of(other.c_str(), Links::not_followed))
        ? Sameness::two_names
        : Sameness::through_a_link;
}

// DOS could not see this file system: the free space is not known, and the
// check after the copy finds a short one.
FreeSpace dos_free_space()
{
    return FreeSpace { FreeSpace::Known::no, 0 };
}

void dos_flush_buffers()
{
}

}  // namespace platform
