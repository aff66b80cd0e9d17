/*
 * Turns a C environment list into strings, looks up values among them and packs them into a DOS
 * block. The core's block is filtered before packing, so entries the core never looks up take none
 * of its 64 KiB. Filter and look-up share one name test, and no state is kept between calls.
 */
#include "platform/hosted/environment.h"

namespace host {

std::vector<uint8_t> environment_block(const std::vector<std::string>& entries)
{
    std::vector<uint8_t> block;
    for (const std::string& entry : entries) {
        // An empty entry would close the block early. A kept entry needs room
        // for itself, its zero byte and the closing empty entry.
        if (entry.empty() || block.size() + entry.size() + 2 > environment_block_limit) {
            continue;
        }
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back(0);
    }
    block.push_back(0);
    return block;
}

namespace {

bool sets_variable(const std::string& entry, std::string_view name)
{
    // The strict size comparison keeps the index in range. Case counts, and the "=" must follow at
    // once: "87=N" sets 87, "870=N" does not.
    return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
}

bool sets_core_variable(const std::string& entry)
{
    for (std::string_view name : core_variables) {
        if (sets_variable(entry, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<uint8_t> core_environment_block(const std::vector<std::string>& entries)
{
    std::vector<std::string> kept;
    for (const std::string& entry : entries) {
        if (sets_core_variable(entry)) {
            kept.push_back(entry);
        }
    }
    return environment_block(kept);
}

std::vector<std::string> environment_entries(char* const* list)
{
    std::vector<std::string> entries;
    for (char* const* entry = list; entry != nullptr && *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    return entries;
}

std::optional<std::string> variable_value(const std::vector<std::string>& entries, std::string_view name)
{
    for (const std::string& entry : entries) {
        if (sets_variable(entry, name)) {
            // The first match wins; "COMSPEC=" yields an empty string, which callers can tell from
            // no entry.
            return entry.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

}  // namespace host
