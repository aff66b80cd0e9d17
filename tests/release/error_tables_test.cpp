// Every document's table of error numbers against the one list of the core
// (base/error_numbers.h): README.md's with its meanings word for word, the
// manual page's and each package's README.TXT's by the numbers they explain;
// and the report each of them shows as an example.
#include "base/errors.h"
#include "programs/hosted/error_meanings.h"
#include "randomizer/call_sites.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using programs::Reach;

std::string document(const std::string& relative)
{
    std::ifstream in(std::string(SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text from the line that begins with start to the next line that
// begins with end (or the end of the text).
std::string section(const std::string& text, const std::string& start, const std::string& end)
{
    const std::size_t from = text.find("\n" + start);
    if (from == std::string::npos) {
        return {};
    }
    const std::size_t to = text.find("\n" + end, from + start.size() + 1);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

std::set<int> numbers_reaching(Reach program)
{
    std::set<int> numbers;
    for (const programs::ErrorMeaning& meaning : programs::error_meanings) {
        if (program == Reach::hosted_programs || meaning.reach == Reach::every_program) {
            numbers.insert(meaning.number);
        }
    }
    return numbers;
}

// Every number that a match of entry names: its groups, each a number or
// nothing, and a range where the second group follows "to".
std::set<int> numbers_named(const std::string& text, const std::regex& entry)
{
    std::set<int> numbers;
    for (std::sregex_iterator match(text.begin(), text.end(), entry), end; match != end; ++match) {
        for (std::size_t group = 1; group < match->size(); ++group) {
            if ((*match)[group].matched) {
                numbers.insert(std::stoi((*match)[group].str()));
            }
        }
        if ((*match)[1].matched && (*match)[2].matched && match->str().find(" to ") != std::string::npos) {
            for (int n = std::stoi((*match)[1].str()); n <= std::stoi((*match)[2].str()); ++n) {
                numbers.insert(n);
            }
        }
    }
    return numbers;
}

TEST(ErrorTables, ReadmeTableIsTheCoresListWordForWord)
{
    const std::string table = section(document("README.md"), "## Error numbers", "## ");
    ASSERT_FALSE(table.empty());
    std::vector<std::pair<int, std::string>> rows;
    const std::regex row(R"(\n\| (\d+) \| (.*) \|)");
    for (std::sregex_iterator match(table.begin(), table.end(), row), end; match != end; ++match) {
        rows.emplace_back(std::stoi((*match)[1].str()), (*match)[2].str());
    }
    std::vector<std::pair<int, std::string>> expected;
    for (const programs::ErrorMeaning& meaning : programs::error_meanings) {
        expected.emplace_back(meaning.number, std::string(meaning.text));
    }
    EXPECT_EQ(rows, expected);
}

TEST(ErrorTables, PackageReadmesExplainTheNumbersTheirProgramRaises)
{
    // "    53   meaning" and "  6, 11  meaning", the meanings' further lines indented deeper.
    const std::regex entry(R"(\n {2,5}(\d+)(?:, (\d+))?  )");
    const struct {
        const char* readme;
        Reach program;
    } packages[] = {
        { "dist/dos/README.TXT", Reach::every_program },
        { "dist/windows/README.TXT", Reach::hosted_programs },
    };
    for (const auto& package : packages) {
        const std::string text = section(document(package.readme), "ERROR NUMBERS", "LICENCE");
        EXPECT_EQ(numbers_named(text, entry), numbers_reaching(package.program)) << package.readme;
    }
}

TEST(ErrorTables, ManualPageExplainsEveryNumberOfTheHostedPrograms)
{
    // Each explanation begins a line: "53, the interpreter ...", "6 and 11, ..." or "70 to 72 and 57, ...".
    const std::string text = section(document("man/randomizer.1.in"), "Errors while", ".SH EXIT STATUS");
    ASSERT_FALSE(text.empty());
    const std::regex entry(R"(\n(\d+)(?: (?:to|and) (\d+))?(?: and (\d+))?,)");
    EXPECT_EQ(numbers_named(text, entry), numbers_reaching(Reach::hosted_programs));
}

// The example, "Error 53  at pgm-ctr: 52", must be a report a run can show:
// the variant drawn missing in a run for two variants.
TEST(ErrorTables, ExampleReportsNameTheStatementThatRaisesTheirNumber)
{
    const std::string example = "Error " + std::to_string(base::error_file_not_found) + "  at pgm-ctr: "
        + std::to_string(randomizer::call_site(randomizer::Flow::two, randomizer::Step::check_variant));
    const std::regex report(R"(Error \d+  at pgm-ctr: \d+)");
    for (const char* name : { "README.md", "man/randomizer.1.in", "dist/dos/README.TXT", "dist/windows/README.TXT" }) {
        const std::string text = document(name);
        const auto found = std::sregex_iterator(text.begin(), text.end(), report);
        ASSERT_NE(found, std::sregex_iterator()) << name;
        for (auto match = found; match != std::sregex_iterator(); ++match) {
            EXPECT_EQ(match->str(), example) << name;
        }
    }
}

}  // namespace
