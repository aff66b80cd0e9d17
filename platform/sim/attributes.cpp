// DOS's get-attributes call (INT 21h AX=4300h) on the simulated PC: the
// current folder is Machine::folder, without subfolders to walk into.
#include "platform/machine.h"
#include "platform/sim/event_log.h"
#include "platform/sim/sim_pc.h"

#include <algorithm>

namespace sim {

namespace {

constexpr uint16_t error_file_not_found = 2;
constexpr uint16_t error_path_not_found = 3;
constexpr uint16_t error_general_failure = 0x1F;

char upper_case(char character)
{
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

bool names_a_folder_or_drive(const std::string& path)
{
    return path.find_first_of("\\/:") != std::string::npos;
}

}  // namespace

bool DosNameOrder::operator()(const std::string& left, const std::string& right) const
{
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
        [](char a, char b) { return upper_case(a) < upper_case(b); });
}

}  // namespace sim

namespace platform {

AttributesResult dos_get_attributes(const char* path)
{
    sim::Machine& m = sim::machine();
    const std::string name = path;
    sim::log_event("attributes " + name);
    if (auto critical = m.critical_lookups.find(name); critical != m.critical_lookups.end()) {
        m.critical_error(critical->second);
        return AttributesResult { sim::error_general_failure, 0 };
    }
    if (sim::names_a_folder_or_drive(name)) {
        return AttributesResult { sim::error_path_not_found, 0 };
    }
    auto entry = m.folder.find(name);
    if (entry == m.folder.end()) {
        return AttributesResult { sim::error_file_not_found, 0 };
    }
    return AttributesResult { 0, entry->second };
}

}  // namespace platform
