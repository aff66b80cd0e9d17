#include "platform/posix/look_ups.h"

#include "contracts/case_blind_names.h"
#include "contracts/critical_channel.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace host {
namespace {

std::map<std::string, Status> followed_statuses;
std::map<std::string, Status> entry_statuses;

// The current folder's names asked about, as written; what the last listing
// found for each in lower case (until a command line runs); and the names
// asked about that a listing found in no other spelling than as written.
std::set<std::string> names_asked;
std::map<std::string, std::vector<std::string>> listed;
std::set<std::string> one_spelling;

std::string lower_case(std::string name)
{
    for (char& character : name) {
        character = contracts::lower_case(character);
    }
    return name;
}

// What the last listing of the current folder tells of the names it did
// not look for: each entry's name in lower case counted in two tables of
// buckets by two hashes of it, each count kept as none, one or more. Every
// spelling of a name falls in the same bucket of each table, so a name
// whose bucket is empty in either table stands there in no spelling, and a
// name that stands there as written, alone in its bucket of either table,
// in no other. Any other answer takes a listing.
class NameCounts {
public:
    // A bucket for each two bytes of the folder's size, within bounds: a
    // folder's size grows with its entries on the common file systems, by
    // some twenty bytes an entry, so that few names share a bucket.
    void clear(off_t folder_bytes)
    {
        buckets_ = fewest_buckets;
        while (buckets_ < most_buckets && off_t { buckets_ } < folder_bytes / 2) {
            buckets_ *= 2;
        }
        for (Table& table : tables_) {
            table.once.assign(buckets_ / 64, 0);
            table.more.assign(buckets_ / 64, 0);
        }
        kept_ = true;
    }

    void forget() { kept_ = false; }

    [[nodiscard]] bool kept() const { return kept_; }

    void count(std::string_view name)
    {
        const uint64_t hash = hash_of(name);
        for (std::size_t index = 0; index < tables; ++index) {
            const uint32_t bucket = bucket_of(hash, index);
            std::vector<uint64_t>& marks
                = is_set(tables_[index].once, bucket) ? tables_[index].more : tables_[index].once;
            marks[bucket / 64] |= uint64_t { 1 } << (bucket % 64);
        }
    }

    [[nodiscard]] bool in_no_entry(std::string_view name) const { return unmarked_in_a_table(name, &Table::once); }

    [[nodiscard]] bool in_one_entry(std::string_view name) const { return unmarked_in_a_table(name, &Table::more); }

private:
    static constexpr std::size_t tables = 2;
    static constexpr uint32_t fewest_buckets = uint32_t { 1 } << 10;
    static constexpr uint32_t most_buckets = uint32_t { 1 } << 19;

    struct Table {
        std::vector<uint64_t> once;
        std::vector<uint64_t> more;
    };

    // FNV-1a, 64 bits, of the name in lower case: its halves pick the
    // bucket of each table.
    static uint64_t hash_of(std::string_view name)
    {
        uint64_t hash = 14695981039346656037u;
        for (const char character : name) {
            hash = (hash ^ static_cast<unsigned char>(contracts::lower_case(character))) * 1099511628211u;
        }
        return hash;
    }

    uint32_t bucket_of(uint64_t hash, std::size_t table) const
    {
        return static_cast<uint32_t>(hash >> (32 * table)) % buckets_;
    }

    static bool is_set(const std::vector<uint64_t>& marks, uint32_t bucket)
    {
        return ((marks[bucket / 64] >> (bucket % 64)) & 1) != 0;
    }

    bool unmarked_in_a_table(std::string_view name, std::vector<uint64_t> Table::*marks) const
    {
        const uint64_t hash = hash_of(name);
        for (std::size_t index = 0; index < tables; ++index) {
            if (!is_set(tables_[index].*marks, bucket_of(hash, index))) {
                return true;
            }
        }
        return false;
    }

    Table tables_[tables];
    uint32_t buckets_ = fewest_buckets;
    bool kept_ = false;
};

NameCounts name_counts;

template <typename Call>
const Status& remembered(std::map<std::string, Status>& statuses, const std::string& path, Call call)
{
    if (const auto known = statuses.find(path); known != statuses.end()) {
        return known->second;
    }
    Status found { 0, {} };
    if (call(path.c_str(), &found.status) != 0) {
        found.error = errno;
    }
    return statuses.emplace(path, found).first->second;
}

// One pass over folder for every name of names (in lower case): the entries
// that equal each but for case.
Spellings list_for(const std::string& folder, const std::set<std::string>& names,
    std::map<std::string, std::vector<std::string>>& found, NameCounts* counts = nullptr)
{
    Spellings outcome;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        outcome.error = errno;
        return outcome;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            outcome.error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        for (const std::string& asked : names) {
            if (contracts::equal_ignoring_case(asked.data(), asked.size(), name.data(), name.size())) {
                found[asked].emplace_back(name);
            }
        }
        if (counts != nullptr) {
            counts->count(name);
        }
    }
    ::closedir(listing);
    outcome.failed_step = contracts::ListingStep::reading;
    for (auto& [name, entries] : found) {
        std::sort(entries.begin(), entries.end());
    }
    return outcome;
}

// What a listing found for each of keys. A listing that failed is not kept:
// the next question lists again.
void keep_listing(const std::set<std::string>& keys, std::map<std::string, std::vector<std::string>>& found)
{
    listed.clear();
    for (const std::string& key : keys) {
        listed[key] = found[key];
    }
    for (const std::string& name : names_asked) {
        const std::vector<std::string>& entries = listed[lower_case(name)];
        if (entries.empty() || (entries.size() == 1 && entries.front() == name)) {
            one_spelling.insert(name);
        } else {
            one_spelling.erase(name);
        }
    }
}

// A name the last listing did not look for, answered from its counts when
// they tell enough.
void counted_in_listing(const std::string& part)
{
    const std::string key = lower_case(part);
    if (name_counts.in_no_entry(key)) {
        listed[key] = {};
    } else if (entry_status(part).error == 0 && name_counts.in_one_entry(key)) {
        listed[key] = { part };
    } else {
        return;
    }
    if (names_asked.contains(part)) {
        one_spelling.insert(part);
    }
}

// A folder of this size or more (some three thousand entries on ext4) takes
// longer to list than a name of at most most_probed_letters letters takes
// to be looked for in each of its spellings.
constexpr off_t large_folder_bytes = 64 * 1024;
constexpr std::size_t most_probed_letters = 10;

bool is_letter(char character)
{
    return contracts::lower_case(character) >= 'a' && contracts::lower_case(character) <= 'z';
}

// The spelling of name with the letters whose bits are set in case_mask in
// upper case, the others in lower case.
std::string spelling_of(const std::string& name, const std::vector<std::size_t>& letters, uint32_t case_mask)
{
    std::string spelling = lower_case(name);
    for (std::size_t index = 0; index < letters.size(); ++index) {
        if ((case_mask >> index & 1) != 0) {
            spelling[letters[index]] = static_cast<char>(spelling[letters[index]] - 'a' + 'A');
        }
    }
    return spelling;
}

// The entries equal to part but for case, found by looking for each of its
// spellings: none when part has too many letters, when a look-up fails but
// for a missing entry, or when two spellings lead to one inode (a file
// system blind to case, or hard links), which only a listing tells apart.
std::optional<std::vector<std::string>> probed_spellings(const std::string& part)
{
    std::vector<std::size_t> letters;
    for (std::size_t index = 0; index < part.size(); ++index) {
        if (is_letter(part[index])) {
            letters.push_back(index);
        }
    }
    if (letters.size() > most_probed_letters) {
        return std::nullopt;
    }
    std::vector<std::string> entries;
    std::vector<std::pair<dev_t, ino_t>> inodes;
    for (uint32_t case_mask = 0; case_mask < uint32_t { 1 } << letters.size(); ++case_mask) {
        const std::string spelling = spelling_of(part, letters, case_mask);
        struct stat status { };
        if (::lstat(spelling.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                return std::nullopt;
            }
            continue;
        }
        const std::pair<dev_t, ino_t> inode { status.st_dev, status.st_ino };
        if (std::find(inodes.begin(), inodes.end(), inode) != inodes.end()) {
            return std::nullopt;
        }
        inodes.push_back(inode);
        entries.push_back(spelling);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// What the look-ups found for key, kept as a listing's would be.
void keep_probed(const std::string& key, const std::vector<std::string>& entries)
{
    listed[key] = entries;
    for (const std::string& name : names_asked) {
        if (lower_case(name) == key && (entries.empty() || (entries.size() == 1 && entries.front() == name))) {
            one_spelling.insert(name);
        }
    }
}

bool in_large_folder()
{
    const Status& folder = followed_status(".");
    return folder.error == 0 && folder.status.st_size >= large_folder_bytes;
}

Spellings in_current_folder(const std::string& part)
{
    const std::string key = lower_case(part);
    if (const auto known = listed.find(key); known == listed.end() && name_counts.kept()) {
        counted_in_listing(part);
    }
    if (!listed.contains(key) && in_large_folder()) {
        if (const std::optional<std::vector<std::string>> probed = probed_spellings(part)) {
            keep_probed(key, *probed);
        }
    }
    if (const auto known = listed.find(key); known != listed.end()) {
        return Spellings { 0, contracts::ListingStep::opening, known->second };
    }
    std::set<std::string> keys { key };
    for (const std::string& name : names_asked) {
        keys.insert(lower_case(name));
    }
    std::map<std::string, std::vector<std::string>> found;
    const Status& folder = followed_status(".");
    name_counts.clear(folder.error == 0 ? folder.status.st_size : 0);
    Spellings outcome = list_for("", keys, found, &name_counts);
    if (outcome.error == 0) {
        keep_listing(keys, found);
    } else {
        name_counts.forget();
    }
    outcome.entries = found[key];
    return outcome;
}

}  // namespace

const Status& followed_status(const std::string& path)
{
    return remembered(followed_statuses, path, ::stat);
}

const Status& entry_status(const std::string& path)
{
    return remembered(entry_statuses, path, ::lstat);
}

void note_name_asked(const std::string& part)
{
    names_asked.insert(part);
}

bool known_in_one_spelling(const std::string& part)
{
    return one_spelling.contains(part);
}

Spellings spellings_of(const std::string& folder, const std::string& part)
{
    if (folder.empty()) {
        return in_current_folder(part);
    }
    std::map<std::string, std::vector<std::string>> found;
    Spellings outcome = list_for(folder, { lower_case(part) }, found);
    outcome.entries = found[lower_case(part)];
    return outcome;
}

std::string names_in_one_spelling()
{
    std::string names;
    for (const std::string& name : one_spelling) {
        names += name + critical_channel::one_spelling_end;
    }
    return names;
}

void forget_look_ups()
{
    followed_statuses.clear();
    entry_statuses.clear();
    listed.clear();
    name_counts.forget();
}

}  // namespace host
