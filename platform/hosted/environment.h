// The process's environment, twice: as the DOS environment block the core
// searches, and as the list of entries that child programs inherit.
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

// The variables that the core looks up: the interpreter, the coprocessor
// setting and the check for CGA snow.
constexpr std::string_view core_variables[] = { interpreter_variable, "87", "CGASNOWCHK" };

// The block the core searches: environment_block of the entries that set
// one of the core's variables, in their order. The core finds in it what it
// would find in the whole block, without reading every other entry on each
// look-up.
std::vector<uint8_t> core_environment_block(const std::vector<std::string>& entries);

// The entries of an environment list as C programs get it (NULL-ended).
std::vector<std::string> environment_entries(char* const* list);

// The value of the entry "name=value" among entries, nothing without one.
std::optional<std::string> variable_value(const std::vector<std::string>& entries, std::string_view name);

}  // namespace host
