// Runs in one game folder take turns: two at once (a shortcut started twice)
// would interleave their command lines and could lose the live data.
#pragma once

namespace host {

// Opens the current folder itself for exclusive use, waiting while another
// run holds it, and keeps it open until the process ends. No lock file is
// made. A folder that cannot be opened is worked in unlocked.
void lock_game_folder();

}  // namespace host
