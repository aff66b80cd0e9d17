/*
 * Builds paths by appending; joined adds no separator, so left must bring its own.
 */
#include "doscmd/files/path.h"

namespace doscmd {

Path path_of(Text text)
{
    Path path;
    path.append(text);
    return path;
}

Path joined(Text left, Text right)
{
    Path path = path_of(left);
    path.append(right);
    return path;
}

}  // namespace doscmd
