// Runs in one game folder take turns: two at once (a launcher started twice)
// would interleave their command lines and could lose the live data.
#pragma once

namespace host {

// Takes an exclusive lock on the current folder itself, waiting while
// another run holds it, and keeps it until the process ends. No lock file is
// made. A folder that cannot be opened for reading is worked in unlocked.
void lock_game_folder();

}  // namespace host
