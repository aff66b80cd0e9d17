// The calls of the hosted PC up into the system back-end beneath a program:
// what needs the operating system. The hosted PC only declares them, in the
// namespace os, so that every call says where it goes (os::write_all); each
// system back-end defines all of them, platform/posix/ and
// platform/windows/, in the file named at each.
#pragma once

#include "platform/hosted/command_outcome.h"
#include "platform/hosted/folder_lock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace host::os {

// Writes all of data to fd, going on after interruptions and short writes and
// giving up at the first error (record_standard_output_error).
// Async-signal-safe. In output.cpp.
void write_all(int fd, const char* data, std::size_t size);

// What error means for standard output, in a few words. In output.cpp.
std::string output_error_text(int error);

// How the last command line went, and the exit status of the last program
// that ran (nothing when none ran, or a signal or an exception ended it).
// In execute.cpp, beside the start of a child program.
CommandOutcome last_command_outcome();
std::optional<int> last_command_exit_status();

// Takes the lock that stands for the current folder and keeps it until the
// process ends. No lock file is made. While another run holds it, says so at
// once on standard error (say_waiting_for_another_run) and waits at most
// lock_wait_seconds. In folder_lock.cpp.
[[nodiscard]] FolderLock lock_game_folder();

// The sentence, without a line end, for a lock that was not taken. In
// folder_lock.cpp.
std::string lock_failure_sentence(const FolderLock& lock);

// Starts the program at path with the command text of the argument block
// and waits until it has ended: 0 once it has run (however it ended), or
// DOS's error code for a refused start. In dos.cpp.
uint16_t run_program(const char* path, const uint8_t* argument_block);

// The interpreter that the sentence names when COMSPEC is not set. In dos.cpp.
extern const char* const usual_interpreter;

}  // namespace host::os
