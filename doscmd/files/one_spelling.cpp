#include "doscmd/files/one_spelling.h"

#include "contracts/critical_channel.h"

namespace doscmd {
namespace {

Text names_given;

}  // namespace

void take_names_in_one_spelling(const char* names)
{
    names_given = names == nullptr ? Text() : Text(names);
}

// Each name ends with the mark; a last one without it counts for none.
bool known_in_one_spelling(Text part)
{
    Text rest = names_given;
    for (size_t end = rest.find(critical_channel::one_spelling_end); end != Text::nowhere;
         end = rest.find(critical_channel::one_spelling_end)) {
        if (!part.empty() && rest.first(end) == part) {
            return true;
        }
        rest.drop_first(end + 1);
    }
    return false;
}

}  // namespace doscmd
