#include <conversion/tokens.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tecloria::conversion {
namespace {

struct SplitCase {
    std::u32string_view text;
    std::vector<std::u32string> tokens;
};

TEST(SplitTokens, Table) {
    const SplitCase cases[] = {
        {U"", {U""}},
        {U"8c1", {U"8c1"}},
        {U"8c1 8d1", {U"8c1", U"8d1"}},
        // A final space ends the last token; it does not start an empty one.
        {U"8c1 ", {U"8c1"}},
        {U"8c1 8d1 ", {U"8c1", U"8d1"}},
        {U" 8c1", {U"", U"8c1"}},
        {U"8c1  8d1", {U"8c1", U"", U"8d1"}},
        {U"8c1   8d1", {U"8c1", U"", U"", U"8d1"}},
        {U" ", {U""}},
        {U"  ", {U"", U""}},
        {U"   ", {U"", U"", U""}},
        // Only U+0020 cuts: line feeds, tabs and other spaces stay inside their token.
        {U"8c1\n8d1", {U"8c1\n8d1"}},
        {U"8c1\t8d1 \u00a0", {U"8c1\t8d1", U"\u00a0"}},
        {U"\n", {U"\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(c.text)));
        EXPECT_EQ(SplitTokens(c.text), c.tokens);
    }
}

}  // namespace
}  // namespace tecloria::conversion
