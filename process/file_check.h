// What a name in the current folder stands for, asked of DOS without opening
// anything: nothing, a file, a hidden one or a folder; a file's size; whether
// the name is there in a second spelling; whether two names are one file;
// and the free space of the drive. DOS's buffers are written and forgotten
// before a look-up that must see the disk itself.
#pragma once

#include "base/text.h"
#include "platform/machine.h"

#include <stdint.h>

namespace process {

// Only files and folders count: a volume label, or any other entry that is
// neither, is missing. A file marked hidden or system is hidden_or_system,
// since the interpreter's "if exist" may not see it; a folder is a folder
// whatever its marks.
enum class FileKind : uint8_t { missing, file, hidden_or_system, folder };

// Every function takes a name of at most 127 bytes. DOS's "file not found",
// "path not found" (and for a search "no more files") mean missing; any other
// refusal raises its error, a critical error met meanwhile the error for it,
// and a longer name error 5.

// The kind of what name names, by get-attributes: a symbolic link that leads
// nowhere counts as a file, so that DEL still removes it.
[[nodiscard]] FileKind file_kind(base::Text name);

struct FoundFile {
    FileKind kind;
    platform::FileSize size;  // in bytes, as the folder's entry gives it; 0 for a folder or a missing name
};

// What name names, by find first: only a name that stands for data is found,
// so a symbolic link that leads nowhere is missing here.
[[nodiscard]] FoundFile find_file(base::Text name);

enum class Spellings : uint8_t { one, several };

// Whether a search for name finds more than one entry: on DOS never; on a
// case-sensitive host when kenemy.dat and KENEMY.DAT both stand in the folder.
[[nodiscard]] Spellings spellings_of(base::Text name);

enum class Linked : uint8_t { no, two_names, through_a_link };

// Whether two names stand for one file: as two entries of the folder (a hard
// link), or through a symbolic link. DOS has no links.
[[nodiscard]] Linked linked(base::Text first, base::Text second);

enum class Room : uint8_t { enough_or_not_known, too_little };

// Whether the current drive is known to hold fewer than bytes free.
[[nodiscard]] Room room_for(platform::FileSize bytes);

// DOS's buffers written and forgotten, so that the look-ups that follow read
// the disk. A write that fails meanwhile raises its critical error's number.
void flush_disk_buffers();

}  // namespace process
