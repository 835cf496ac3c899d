#include <conversion/normalise.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tecloria::conversion {
namespace {

struct NormaliseCase {
    std::u32string_view melody;
    std::u32string_view normalised;
};

TEST(NormaliseMelodyText, Table) {
    const NormaliseCase cases[] = {
        {U"", U""},
        {U"   ", U""},
        {U"8c1", U"8c1"},
        {U"  8c1   8d1  ", U"8c1 8d1"},
        // A line break is removed, not turned into a space: the two notes become one token.
        {U"8c1\r\n8d1", U"8c18d1"},
        {U"8c1 \r\n8d1", U"8c1 8d1"},
        // Runs of spaces are collapsed before line breaks go, so these two spaces stay.
        {U"8c1 \r\n 8d1", U"8c1  8d1"},
        {U"8c1  \r\n  8d1", U"8c1  8d1"},
        {U"4c1 8d1\r\n", U"4c1 8d1"},
        // The ends are trimmed before line breaks go: a space before a final line break stays.
        {U"8c1 \r\n", U"8c1 "},
        {U"\r\n 8c1", U" 8c1"},
        {U" \r\n8c1", U"8c1"},
        {U"  \r\n  ", U""},
        // Lone carriage returns go, lone line feeds stay.
        {U"8c\r1", U"8c1"},
        {U"8c1\n8d1", U"8c1\n8d1"},
        {U"\n\r", U"\n"},
        {U"\r\r\r", U""},
        {U"\n\n", U"\n\n"},
        // Pairs that meet once an inner pair is gone go as well.
        {U"\r\r\n\n", U""},
        {U"\r\r\n", U""},
        {U"\r\n\n", U"\n"},
        {U"8\r\r\r\n\n\n1", U"81"},
        {U"\r\r\n \n", U" \n"},
        {U"\r \n", U" \n"},
        {U"\r  \n", U" \n"},
        {U"\r \r\n \n", U"  \n"},
        {U"\r8\n", U"8\n"},
        // Only U+0020 is a space: tabs and other spaces are ordinary characters.
        {U"\t8c1\t", U"\t8c1\t"},
        {U" \t 8c1 \t ", U"\t 8c1 \t"},
        {U"8c1\t\t8d1", U"8c1\t\t8d1"},
        {U"\u00a08c1\u00a0\u00a0", U"\u00a08c1\u00a0\u00a0"},
        {U"8c1\u3000 \u30008d1", U"8c1\u3000 \u30008d1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(c.melody)));
        EXPECT_EQ(NormaliseMelodyText(c.melody), c.normalised);
    }
}

// The four steps applied literally, each replacement repeated until nothing is left to replace.
std::u32string NormaliseByRepeatedPasses(std::u32string text) {
    const auto first = text.find_first_not_of(U' ');
    if (first == std::u32string::npos) return {};
    text = text.substr(first, text.find_last_not_of(U' ') - first + 1);
    const auto replaceAll = [](std::u32string& s, std::u32string_view what,
                               std::u32string_view with) {
        std::u32string out;
        std::size_t i = 0;
        while (i < s.size()) {
            if (s.compare(i, what.size(), what) == 0) {
                out += with;
                i += what.size();
            } else {
                out += s[i++];
            }
        }
        s = out;
    };
    while (text.find(U"  ") != std::u32string::npos) replaceAll(text, U"  ", U" ");
    while (text.find(U"\r\n") != std::u32string::npos) replaceAll(text, U"\r\n", U"");
    while (text.find(U'\r') != std::u32string::npos) replaceAll(text, U"\r", U"");
    return text;
}

// Every text of up to eight characters made of spaces, carriage returns, line feeds and one
// ordinary character normalises as the literal repeated passes do.
TEST(NormaliseMelodyText, AgreesWithRepeatedPassesOnEveryShortText) {
    constexpr char32_t kAlphabet[] = {U' ', U'\r', U'\n', U'x'};
    std::u32string text;
    for (std::size_t length = 0; length <= 8; ++length) {
        std::size_t combinations = 1;
        for (std::size_t i = 0; i < length; ++i) combinations *= 4;
        for (std::size_t n = 0; n < combinations; ++n) {
            text.clear();
            for (std::size_t i = 0, rest = n; i < length; ++i, rest /= 4) {
                text.push_back(kAlphabet[rest % 4]);
            }
            ASSERT_EQ(NormaliseMelodyText(text), NormaliseByRepeatedPasses(text))
                << "for " << ::testing::PrintToString(text);
        }
    }
}

}  // namespace
}  // namespace tecloria::conversion
