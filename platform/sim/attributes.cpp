// The look-ups of names on the simulated PC: get-attributes (INT 21h
// AX=4300h), find first and next (AH=4Eh, 4Fh), whether two names are one
// file, the free space (AH=36h) and the flush of DOS's buffers (AH=0Dh),
// which keeps no buffers here: it only takes its place in the log and meets
// the failing write a test sets. The current folder is
// Machine::folder, without subfolders to walk into.
#include "contracts/dos_errors.h"
#include "platform/machine.h"
#include "platform/sim/event_log.h"
#include "platform/sim/sim_pc.h"

#include <algorithm>

namespace sim {

namespace {

// Folds only a to z; every other byte compares as it stands.
char upper_case(char character)
{
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

// One separator or colon anywhere is enough, so "C:KENEMY.DAT" counts even when the folder holds
// KENEMY.DAT.
bool names_a_folder_or_drive(const std::string& path)
{
    return path.find_first_of("\\/:") != std::string::npos;
}

// Two names match when neither orders before the other, the test std::map applies to its keys, so
// these lists and Machine::folder agree on which spellings are one name.
bool listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::any_of(names.begin(), names.end(),
        [&](const std::string& entry) { return !DosNameOrder {}(entry, name) && !DosNameOrder {}(name, entry); });
}

// The name the last find first found, for find next: empty when it found nothing.
std::string searched_name;

}  // namespace

// Must stay a strict weak ordering, since the maps in Machine sort by it. "kenemy.dat" and
// "KENEMY.DAT" are equivalent, and a name that is the beginning of a longer one comes first.
bool DosNameOrder::operator()(const std::string& left, const std::string& right) const
{
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
        [](char a, char b) { return upper_case(a) < upper_case(b); });
}

}  // namespace sim

namespace platform {

namespace {

// Shared by get-attributes and find first, so that a find leaves only its own entry in the event
// log. Critical lookups are tried before the folder: such a name fails that way whether or not the
// folder holds it.
AttributesResult dos_get_attributes_unlogged(const std::string& name)
{
    sim::Machine& m = sim::machine();
    if (auto critical = m.critical_lookups.find(name); critical != m.critical_lookups.end()) {
        m.critical_error(critical->second);
        return AttributesResult { platform::dos_general_failure, 0 };
    }
    if (sim::names_a_folder_or_drive(name)) {
        return AttributesResult { platform::dos_path_not_found, 0 };
    }
    auto entry = m.folder.find(name);
    if (entry == m.folder.end()) {
        return AttributesResult { platform::dos_file_not_found, 0 };
    }
    return AttributesResult { 0, entry->second };
}

}  // namespace

AttributesResult dos_get_attributes(const char* path)
{
    sim::log_event(std::string("attributes ") + path);
    return dos_get_attributes_unlogged(path);
}

FindResult dos_find_first(const char* path)
{
    sim::Machine& m = sim::machine();
    const std::string name = path;
    sim::log_event("find first " + name);
    // Cleared before the look-up, so that after a failed search find next cannot go on from an
    // earlier one.
    sim::searched_name.clear();
    const AttributesResult found = dos_get_attributes_unlogged(name);
    if (found.error != 0) {
        return FindResult { found.error, 0, 0 };
    }
    // The attributes were found, yet the search fails: this is where the two look-ups differ for a
    // link that leads nowhere.
    if (sim::listed(m.names_without_data, name)) {
        return FindResult { platform::dos_file_not_found, 0, 0 };
    }
    sim::searched_name = name;
    auto size = m.sizes.find(name);
    return FindResult { 0, static_cast<uint8_t>(found.attributes), size == m.sizes.end() ? 0 : size->second };
}

// Succeeds at most once for each find first: clearing the name makes the following call report no
// more files. The second match carries zero for its attributes and size.
FindResult dos_find_next()
{
    sim::Machine& m = sim::machine();
    sim::log_event("find next");
    if (sim::searched_name.empty() || !sim::listed(m.second_spellings, sim::searched_name)) {
        return FindResult { platform::dos_no_more_files, 0, 0 };
    }
    sim::searched_name.clear();
    return FindResult { 0, 0, 0 };
}

namespace {

bool paired(
    const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& first, const std::string& second)
{
    return std::any_of(pairs.begin(), pairs.end(), [&](const auto& pair) {
        const std::vector<std::string> names { pair.first, pair.second };
        return sim::listed(names, first) && sim::listed(names, second);
    });
}

}  // namespace

Sameness same_file(CountedName first_name, CountedName second_name)
{
    sim::Machine& m = sim::machine();
    const std::string first(first_name.chars, first_name.length);
    const std::string second(second_name.chars, second_name.length);
    sim::log_event("same file " + first + " " + second);
    if (m.same_file_critical_error) {
        m.critical_error(*m.same_file_critical_error);
        return Sameness::not_known;
    }
    if (paired(m.hard_links, first, second)) {
        return Sameness::two_names;
    }
    return paired(m.same_files, first, second) ? Sameness::through_a_link : Sameness::different;
}

FreeSpace dos_free_space()
{
    sim::Machine& m = sim::machine();
    sim::log_event("free space");
    // An unset value is kept apart from a known 0, which means a full drive.
    return m.free_bytes ? FreeSpace { FreeSpace::Known::yes, *m.free_bytes } : FreeSpace { FreeSpace::Known::no, 0 };
}

void dos_flush_buffers()
{
    sim::Machine& m = sim::machine();
    sim::log_event("flush");
    if (m.flush_critical_error) {
        m.critical_error(*m.flush_critical_error);
    }
}

}  // namespace platform
