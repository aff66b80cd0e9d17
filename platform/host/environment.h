// The process's environment, twice: as the DOS environment block the core
// searches, and as the POSIX list that child programs inherit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The block is addressed with 16-bit offsets.
constexpr std::size_t environment_block_limit = 0x10000;

// The variable that names the command interpreter.
constexpr char interpreter_variable[] = "COMSPEC";

// The DOS environment block for these entries: each entry followed by a zero
// byte, the block closed by an empty entry. An entry that would not fit whole
// is left out; entries are never cut, and their bytes pass unchanged.
std::vector<uint8_t> environment_block(const std::vector<std::string>& entries);

// The entries of a POSIX environment list (NULL-ended).
std::vector<std::string> environment_entries(char* const* list);

// The value of the entry "name=value" among entries, nothing without one.
std::optional<std::string> variable_value(const std::vector<std::string>& entries, std::string_view name);

// The doscmd installed beside this program, in the folder of its own
// executable; empty when that folder cannot be found.
std::string interpreter_beside_program();

// The entries with COMSPEC=interpreter added when they hold no COMSPEC entry
// at all (an empty one counts) and the interpreter's file exists; otherwise
// the entries as they are.
std::vector<std::string> with_default_interpreter(std::vector<std::string> entries, const std::string& interpreter);

// Keeps the process's environment: the entries for its children and the
// block built from them for the core.
void set_environment(std::vector<std::string> entries);

// The environment that a child program inherits.
const std::vector<std::string>& inherited_environment();

}  // namespace host
