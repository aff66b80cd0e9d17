// The utility's statements, from program_start to program_end.
#pragma once

namespace randomizer {

void run_sequence();

}  // namespace randomizer
