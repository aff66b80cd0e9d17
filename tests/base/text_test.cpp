// The comparison of texts.
#include "base/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using base::Comparison;

// The Text points into the string's own bytes, so the string has to outlive the comparison.
base::Text as_text(const std::string& bytes)
{
    return base::Text { bytes.data(), static_cast<uint16_t>(bytes.size()) };
}

TEST(CompareStrings, UnsignedBytesThenLength)
{
    struct Case {
        std::string left;
        std::string right;
        Comparison result;
    };
    // Byte E9h is 233 and beats 'z', 122; as a signed char it would be -23 and lose. "4" beats
    // "34" because the first differing byte decides; the length counts only when the shorter text
    // is the start of the longer.
    const Case cases[] = {
        { "3", "3", Comparison::equal },
        { "", "", Comparison::equal },
        { "A", "a", Comparison::less },
        { "a", "A", Comparison::greater },
        { "3", "3 ", Comparison::less },
        { "3 ", "3", Comparison::greater },
        { "03", "3", Comparison::less },
        { "3x", "3", Comparison::greater },
        { "\xE9", "z", Comparison::greater },
        { "", "2", Comparison::less },
        { "\t3", "3", Comparison::less },
        { "4", "34", Comparison::greater },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::compare_strings(as_text(c.left), as_text(c.right)), c.result)
            << '"' << c.left << "\" vs \"" << c.right << '"';
    }
}

}  // namespace
