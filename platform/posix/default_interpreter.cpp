/*
 * Fills in COMSPEC for a list of environment entries that lacks it: one overload finds the
 * candidate path, the other checks the file and appends the entry.
 */
#include "platform/posix/default_interpreter.h"

#include "platform/hosted/environment.h"
#include "platform/posix/linux_calls.h"

#include <sys/stat.h>

namespace host {
namespace {

constexpr char interpreter_name[] = "doscmd";

bool file_exists(const std::string& path)
{
    struct stat status { };
    // The empty path that interpreter_beside_program gives on failure counts as no file.
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

}  // namespace

std::string interpreter_beside_program()
{
    const std::string program = own_executable_path();
    if (program.empty()) {
        return std::string();
    }
    // The + 1 keeps the slash: /opt/bin/prog gives /opt/bin/doscmd. Without a slash, npos + 1
    // wraps to 0, leaving the bare name.
    return program.substr(0, program.rfind('/') + 1) + interpreter_name;
}

std::vector<std::string> with_default_interpreter(std::vector<std::string> entries, const std::string& interpreter)
{
    if (!variable_value(entries, interpreter_variable) && file_exists(interpreter)) {
        entries.push_back(std::string(interpreter_variable) + "=" + interpreter);
    }
    return entries;
}

std::vector<std::string> with_default_interpreter(std::vector<std::string> entries)
{
    // The other overload tests this again, since it can be called directly.
    if (variable_value(entries, interpreter_variable)) {
        return entries;
    }
    return with_default_interpreter(std::move(entries), interpreter_beside_program());
}

}  // namespace host
