// The call of the hosted PC up into the program above it: the plain
// sentence that follows an error report on standard error, what failed and
// what to do about it. The report on the screen gives only the number and
// the statement. The back-end's end of the process asks for it; only
// declared here, in the programs' namespace, so that the call says where it
// goes (programs::error_sentence), and each hosted program defines it
// (programs/hosted/error_sentence.cpp), since it speaks of the utility's
// files and of the core's error numbers, which the back-ends know nothing
// of. It is chosen by the number and the statement that raised it, which
// tells what the run had done to the files by then; the game folder is
// looked at only to name the files a failure concerns.
#pragma once

#include "platform/hosted/command_outcome.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

struct ErrorCircumstances {
    uint16_t number;
    // The counter of the statement that raised it (the report's pgm-ctr).
    uint16_t call_site;
    // Whether the interpreter ran tells apart numbers that the core raises
    // both for a refused start and for the file work (53, 75, 57).
    CommandOutcome last_command;
    // The exit status of the last interpreter that ran, where the system
    // tells it: a DOS-style one ends a command line with 0 or 1.
    std::optional<int> exit_status;
    // COMSPEC's value, nothing when the environment has no COMSPEC.
    std::optional<std::string> comspec;
    // The interpreter that the advice names: doscmd on a POSIX system.
    std::string_view usual_interpreter = "doscmd";
    // The game folder, which the sentence may look at to tell failures of
    // one number apart: the current folder of the run.
    std::filesystem::path folder = ".";
};

}  // namespace host

namespace programs {

// One sentence, without a line end.
std::string error_sentence(const host::ErrorCircumstances& circumstances);

}  // namespace programs
