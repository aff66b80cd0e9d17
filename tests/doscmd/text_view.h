// doscmd's texts as the standard library's views, for the tests to compare.
#pragma once

#include "doscmd/text/text.h"

#include <string_view>

namespace doscmd_test {

inline std::string_view view(doscmd::Text text)
{
    return std::string_view(text.data(), text.size());
}

inline doscmd::Text text_of(std::string_view text)
{
    return doscmd::Text(text.data(), text.size());
}

}  // namespace doscmd_test
