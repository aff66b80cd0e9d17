/*
 * Keeps the process's environment in two forms that set_environment replaces together: the
 * entries, which child programs inherit, and the block built from them, which environment_read
 * serves byte by byte. Entries are copied from a POSIX list by environment_entries, and
 * with_default_interpreter can add a COMSPEC to them.
 */
#include "platform/host/environment.h"

#include "platform/machine.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

std::vector<std::string> process_entries;
std::vector<uint8_t> process_block { 0 };

constexpr char interpreter_name[] = "doscmd";
constexpr char own_executable[] = "/proc/self/exe";

bool file_exists(const std::string& path)
{
    struct stat status { };
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

}  // namespace

// "A=1" and "B=2" give nine bytes: four for each with its zero, and the closing zero. An entry too
// long for the room left is skipped, but a shorter one after it can still go in.
std::vector<uint8_t> environment_block(const std::vector<std::string>& entries)
{
    std::vector<uint8_t> block;
    for (const std::string& entry : entries) {
        // An empty entry would close the block early. A kept entry needs room
        // for itself, its zero byte and the closing empty entry.
        if (entry.empty() || block.size() + entry.size() + 2 > environment_block_limit)
            continue;
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back(0);
    }
    block.push_back(0);
    return block;
}

std::vector<std::string> environment_entries(char* const* list)
{
    std::vector<std::string> entries;
    for (char* const* entry = list; entry != nullptr && *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

// The first match wins. An entry "name=" gives an empty string, not nothing, so
// with_default_interpreter counts it as present.
std::optional<std::string> variable_value(const std::vector<std::string>& entries, std::string_view name)
{
    for (const std::string& entry : entries) {
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
    }
    return std::nullopt;
}

std::string interpreter_beside_program()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink(own_executable, path, sizeof path);
    // readlink cuts a long path without an error and adds no zero byte, so a full buffer counts as
    // a failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
        return std::string();
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1) + interpreter_name;
}

std::vector<std::string> with_default_interpreter(std::vector<std::string> entries, const std::string& interpreter)
{
    if (!variable_value(entries, interpreter_variable) && file_exists(interpreter))
        entries.push_back(std::string(interpreter_variable) + "=" + interpreter);
    return entries;
}

void set_environment(std::vector<std::string> entries)
{
    // Built first, since the move below may empty entries.
    process_block = environment_block(entries);
    process_entries = std::move(entries);
}

const std::vector<std::string>& inherited_environment()
{
    return process_entries;
}

}  // namespace host

namespace platform {

uint8_t environment_read(uint16_t offset)
{
    // Past its end the block reads as zeros, so a search finds an end there too.
    return offset < host::process_block.size() ? host::process_block[offset] : 0;
}

}  // namespace platform
