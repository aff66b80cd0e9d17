#include "platform/posix/default_interpreter.h"

#include "platform/hosted/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace host {
namespace {

constexpr char interpreter_name[] = "doscmd";
constexpr char own_executable[] = "/proc/self/exe";

bool file_exists(const std::string& path)
{
    struct stat status { };
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

}  // namespace

std::string interpreter_beside_program()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink(own_executable, path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) {
        return std::string();
    }
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1) + interpreter_name;
}

std::vector<std::string> with_default_interpreter(std::vector<std::string> entries, const std::string& interpreter)
{
    if (!variable_value(entries, interpreter_variable) && file_exists(interpreter)) {
        entries.push_back(std::string(interpreter_variable) + "=" + interpreter);
    }
    return entries;
}

}  // namespace host
