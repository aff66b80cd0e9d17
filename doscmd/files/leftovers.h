// The names of COPY's named temporary files, and how a file whose writer is
// gone is told from one still being written, whatever became of the writing
// process (killed outright, a zombie not yet reaped, its number given to
// another program): the writer holds a lock (flock) on the file itself for
// as long as the file has a name, and the system lets the lock go with the
// last descriptor of the file, when the process ends.
#pragma once

#include "doscmd/files/names.h"
#include "doscmd/text/text.h"

namespace doscmd {

// A destination has a few fixed temporary names beside it, so that its
// leftovers are found without a listing of the folder: PREFIX, the
// destination's name (cut short where the whole would be too long for one
// name), a hyphen, the slot's number from 1 to temporary_slots, and SUFFIX:
// .doscmd-kenemy.dat-1.tmp.
inline constexpr Text temporary_prefix = ".doscmd-";
inline constexpr Text temporary_suffix = ".tmp";
inline constexpr unsigned temporary_slots = 8;

// Puts the temporary name of slot (1 to temporary_slots) for
// destination_path in path: whole, or cut where it is too long.
[[nodiscard]] Fit put_temporary_slot_path(Text destination_path, unsigned slot, Path& path);

// Removes each temporary file of destination_path's slots that is a
// regular file of this user no process holds locked. Nothing else is
// touched: a file still locked by its writer, another user's file, a folder
// or link at a slot's name. A failure to remove is no failure of the command.
// Each slot's name is put in slot_path, the buffer of the temporary file to
// come, so that no other large one is needed.
void remove_leftover_temporaries(Text destination_path, Path& slot_path);

enum class Locking { held, taken_by_another };

// Locks the temporary file this process has just made at path and checks
// that the name is still that file's (another doscmd may have taken it for
// a leftover between its creation and the lock): held, or taken_by_another
// when the file is no longer for this process to use. Where the file system
// has no locks, the file counts as held: it is then never taken for a
// leftover, by anyone.
[[nodiscard]] Locking lock_new_temporary(int descriptor, const char* path);

// Locks a file that has no name yet, before it gets one.
void lock_unnamed_temporary(int descriptor);

}  // namespace doscmd
