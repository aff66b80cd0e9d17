// The game folder that the DOS tables start from: four prepared variants,
// the live file of the previous run and the backup of the run before that,
// each a line of DOS text that tells it apart.
#pragma once

#include "tests/dos/dosbox_run.h"

#include <string>

namespace dos_test {

inline const std::string old_live_file = "the live data of the previous run\r\n";
inline const std::string old_backup_file = "the backup of the run before that\r\n";

inline std::string variant_contents(int variant)
{
    return "prepared variant " + std::to_string(variant) + "\r\n";
}

// Writes KENEMY.1 to KENEMY.4, KENEMY.DAT and KENEMY.BAK into folder.
inline void write_game_folder(const DosFolder& folder)
{
    for (int variant = 1; variant <= 4; ++variant) {
        folder.write("KENEMY." + std::to_string(variant), variant_contents(variant));
    }
    folder.write("KENEMY.DAT", old_live_file);
    folder.write("KENEMY.BAK", old_backup_file);
}

}  // namespace dos_test
