// The look-ups of names on Windows: get-attributes (INT 21h AX=4300h), find
// first and next (AH=4Eh, 4Fh), whether two names are one file, and the free
// space (AH=36h), not known here. Get-attributes is GetFileAttributesW,
// which opens nothing and finds names whatever their case, as DOS does. The
// attribute bits of DOS keep their places in Windows's (read-only 01h,
// hidden 02h, system 04h, directory 10h, archive 20h). A failure that is no
// ordinary refusal is the device's: it is delivered as critical error 12
// (general failure), as INT 24h would be, and the call fails with error 1Fh.
#include "platform/hosted/dos_errors.h"
#include "platform/hosted/vectors.h"
#include "platform/machine.h"
#include "platform/windows/error_codes.h"
#include "platform/windows/text.h"

#include <windows.h>

#include <cstdint>
#include <string>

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

// A handle on what path leads to, through its links, that reads and writes
// nothing: for the identity and size of a file or folder.
HANDLE identity_handle(const wchar_t* path)
{
    return CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

struct Identity {
    bool found;
    BY_HANDLE_FILE_INFORMATION information;
};

Identity identity_of(const wchar_t* path)
{
    Identity identity { false, {} };
    const HANDLE handle = identity_handle(path);
    if (handle != INVALID_HANDLE_VALUE) {
        identity.found = GetFileInformationByHandle(handle, &identity.information) != 0;
        CloseHandle(handle);
    }
    return identity;
}

constexpr uint32_t largest_dos_size = 0xFFFFFFFF;

uint32_t dos_size(DWORD high, DWORD low)
{
    return high != 0 ? largest_dos_size : low;
}

// The search find first began, for find next: its folder (with its
// separator) and the handle FindFirstFileW gave.
struct Search {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring folder;
};

Search search;

void end_search()
{
    if (search.handle != INVALID_HANDLE_VALUE) {
        FindClose(search.handle);
        search.handle = INVALID_HANDLE_VALUE;
    }
}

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
        return FindResult { 0, attributes, dos_size(entry.nFileSizeHigh, entry.nFileSizeLow) };
    }
    const Identity target = identity_of((search.folder + entry.cFileName).c_str());
    if (!target.found) {
        return FindResult { host::dos_file_not_found, 0, 0 };
    }
    return FindResult { 0, attributes, dos_size(target.information.nFileSizeHigh, target.information.nFileSizeLow) };
}

}  // namespace

// FindFirstFileW, which opens nothing, as AH=4Eh. A name without wildcards
// is found once, whatever its case, unless the folder tells case apart.
FindResult dos_find_first(const char* path)
{
    end_search();
    const std::wstring wide = host::wide_of(path);
    const std::size_t separator = wide.find_last_of(L"\\/:");
    search.folder = separator == std::wstring::npos ? std::wstring() : wide.substr(0, separator + 1);
    WIN32_FIND_DATAW entry;
    search.handle = FindFirstFileW(wide.c_str(), &entry);
    if (search.handle == INVALID_HANDLE_VALUE) {
        return search_failed(GetLastError());
    }
    return entry_found(entry);
}

FindResult dos_find_next()
{
    WIN32_FIND_DATAW entry;
    if (search.handle == INVALID_HANDLE_VALUE) {
        return FindResult { host::dos_no_more_files, 0, 0 };
    }
    if (FindNextFileW(search.handle, &entry) == 0) {
        const DWORD error = GetLastError();
        end_search();
        return search_failed(error);
    }
    return entry_found(entry);
}

// One file when both names lead, through their links, to the same file
// index on the same volume.
Sameness same_file(CountedName first, CountedName second)
{
    const Identity one = identity_of(host::wide_of(std::string_view(first.chars, first.length)).c_str());
    const Identity other = identity_of(host::wide_of(std::string_view(second.chars, second.length)).c_str());
    const bool same = one.found && other.found
        && one.information.dwVolumeSerialNumber == other.information.dwVolumeSerialNumber
        && one.information.nFileIndexHigh == other.information.nFileIndexHigh
        && one.information.nFileIndexLow == other.information.nFileIndexLow;
    return same ? Sameness::same : Sameness::different;
}

// DOS could not see this file system: the free space is not known, and the
// check after the copy finds a short one.
FreeSpace dos_free_space()
{
    return FreeSpace { FreeSpace::Known::no, 0 };
}

}  // namespace platform
