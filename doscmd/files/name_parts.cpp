/*
 * Splits names by searching for separators and trailing characters, without changing the text
 * passed in.
 */
#include "doscmd/files/name_parts.h"

namespace doscmd {
namespace {

constexpr Text dropped_at_the_end = ". ";

}  // namespace

Text without_trailing_dots(Text part)
{
    const size_t last_kept = part.find_last_not_of(dropped_at_the_end);
    // "AB. ." keeps "AB" (last_kept is 1), while ".." finds nowhere and is returned whole.
    return last_kept == Text::nowhere ? part : part.first(last_kept + 1);
}

Text folder_of(Text path)
{
    const size_t separator = path.find_last(host_separator);
    return separator == Text::nowhere ? Text() : path.first(separator + 1);
}

Text last_part_of(Text path)
{
    // For a/b/c the folder a/b/ has 4 bytes, which leaves c.
    return path.after(folder_of(path).size());
}

bool has_folder(Text dos_name)
{
    return dos_name.find_any(dos_separators) != Text::nowhere;
}

}  // namespace doscmd
