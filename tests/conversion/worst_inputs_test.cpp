// The inputs that break naive code: long runs of spaces and line breaks, huge tokens, many
// tokens, and characters that are neither notation nor text a melody box usually holds. Each
// must convert correctly; the expectations are small and checked by hand or by construction.

#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "conversion_test_support.h"
#include "reference_conversion.h"

namespace tecloria::conversion {
namespace {

using ::tecloria::testing::Join;
using ::tecloria::testing::Keys;
using ::tecloria::testing::Repeat;
using ::tecloria::testing::SameLongText;
using ::tecloria::testing::SpansCoverTheKeys;

std::u32string Text(std::u32string_view a, std::u32string_view b = U"", std::u32string_view c = U"",
                    std::u32string_view d = U"", std::u32string_view e = U"") {
    std::u32string text;
    for (const auto part : {a, b, c, d, e}) text += part;
    return text;
}

// A text written as runs: each unit repeated so many times. The tables stay small; the texts
// are built only by the test that reads them.
struct Run {
    std::u32string_view unit;
    std::size_t times = 1;
};

std::u32string TextOf(const std::vector<Run>& runs) {
    std::u32string text;
    for (const Run& run : runs) text += Repeat(run.unit, run.times);
    return text;
}

constexpr std::size_t kMillion = 1'000'000;

struct WorstCase {
    const char* name;
    std::vector<Run> melody;
    std::vector<Run> normalised;
    std::size_t tokenCount;
    std::u32string_view keys;
    bool failed = false;
    std::size_t failedToken = 0;
};

void PrintTo(const WorstCase& c, std::ostream* os) { *os << c.name; }

const WorstCase kWorstCases[] = {
    {"SpacesOnly", {{U" ", 200'000}}, {}, 1, U""},
    {"SpacesAtBothEndsAndInside",
     {{U" ", 100'000}, {U"8c1"}, {U" ", 100'000}, {U"8d1"}, {U" ", 100'000}},
     {{U"8c1 8d1"}},
     2,
     U"1 8 2 "},
    {"CarriageReturnsThenLineFeeds", {{U"\r", 100'000}, {U"\n", 100'000}}, {}, 1, U""},
    {"OneCarriageReturnMore", {{U"\r", 100'000}, {U"\n", 99'999}}, {}, 1, U""},
    {"OneLineFeedMore", {{U"\r", 99'999}, {U"\n", 100'000}}, {{U"\n"}}, 1, U""},
    {"NestedLineBreaksBetweenNotes",
     {{U"8c1 "}, {U"\r", 100'000}, {U"\n", 100'000}, {U"8d1"}},
     {{U"8c1 8d1"}},
     2,
     U"1 8 2 "},
    {"LineFeedsThenCarriageReturns",
     {{U"\n", 100'000}, {U"\r", 100'000}},
     {{U"\n", 100'000}},
     1,
     U""},
    // The carriage returns and line feeds do not meet: the note between them keeps them apart.
    {"CarriageReturnsAndLineFeedsAroundANote",
     {{U"8c1 "}, {U"\r", 100'000}, {U"8d1"}, {U"\n", 100'000}},
     {{U"8c1 8d1"}, {U"\n", 100'000}},
     2,
     U"1 8 "},
    // The first space is trimmed, then every line break goes and leaves the space after it.
    {"SpaceLineBreak", {{U" \r\n", 100'000}}, {{U" ", 99'999}}, 99'999, U""},
    // No pair ever: the carriage returns go, the line feeds stay.
    {"CarriageReturnSpaceLineFeed", {{U"\r \n", 100'000}}, {{U" \n", 100'000}}, 100'001, U""},
    // Two spaces on each side of each line break: collapsed before the breaks go.
    {"TwoSpacesLineBreakTwoSpaces",
     {{U"8c1"}, {U"  \r\n  ", 100'000}, {U"8d1"}},
     {{U"8c1"}, {U" ", 100'001}, {U"8d1"}},
     100'002,
     U"1 8 2 "},
    // The inner pair goes and leaves "\r  \n", which is no pair.
    {"InnerPairLeavesNoPair", {{U"\r \r\n \n", 50'000}}, {{U"  \n", 50'000}}, 100'001, U""},
    {"HugeToken", {{U"x", kMillion}}, {{U"x", kMillion}}, 1, U""},
    {"HugeTokenBetweenNotes",
     {{U"8c1 "}, {U"x", kMillion}, {U" 8d1"}},
     {{U"8c1 "}, {U"x", kMillion}, {U" 8d1"}},
     3,
     U"1 8 2 "},
    {"HugeTokenWithADot",
     {{U"x", kMillion - 1}, {U"."}},
     {{U"x", kMillion - 1}, {U"."}},
     1,
     U"",
     true,
     0},
    {"HugeRest",
     {{U"16"}, {U"x", kMillion - 3}, {U"-"}},
     {{U"16"}, {U"x", kMillion - 3}, {U"-"}},
     1,
     U"0 8 8 "},
    {"HugeTokenOverManyLines", {{U"x\r\n", 500'000}}, {{U"x", 500'000}}, 1, U""},
    // Nothing to trim at the start: a million spaces are left, a million empty tokens.
    {"MillionEmptyTokens", {{U"\r\n"}, {U" \r\n", kMillion}}, {{U" ", kMillion}}, kMillion, U""},
    {"MillionEmptyTokensBeforeABadNote",
     {{U"8c1"}, {U" \r\n", kMillion}, {U"8h1"}},
     {{U"8c1"}, {U" ", kMillion}, {U"8h1"}},
     kMillion + 1,
     U"1 8 ",
     true,
     kMillion},
    // The final space is trimmed.
    {"MillionOneCharacterTokens",
     {{U"c ", kMillion}},
     {{U"c ", kMillion - 1}, {U"c"}},
     kMillion,
     U""},
};

class WorstInput : public ::testing::TestWithParam<WorstCase> {};

TEST_P(WorstInput, Converts) {
    const WorstCase& c = GetParam();
    const std::u32string normalised = TextOf(c.normalised);
    const ConversionResult result = ConvertMelody(TextOf(c.melody));
    EXPECT_TRUE(SameLongText(result.normalisedText, normalised));
    ASSERT_EQ(result.tokens.size(), c.tokenCount);
    // The tokens are the normalised text cut at its spaces.
    std::u32string joined = Join(result.tokens, U" ");
    if (!normalised.empty() && normalised.back() == U' ') joined += U' ';
    EXPECT_TRUE(SameLongText(joined, normalised));
    EXPECT_EQ(result.keys, c.keys);
    EXPECT_EQ(result.failed, c.failed);
    EXPECT_EQ(result.failedToken, c.failedToken);
    EXPECT_TRUE(SpansCoverTheKeys(result));
}

INSTANTIATE_TEST_SUITE_P(Table, WorstInput, ::testing::ValuesIn(kWorstCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every token of the unit writes the most keys one token can: a long press, five duration
// steps, two octave steps and the sharp, twenty characters. The unit starts and ends at a whole
// note in the first octave, where the first note puts the composer.
TEST(WorstInputs, LongestKeysOfATokenOverAndOver) {
    constexpr std::u32string_view kUnit = U"32.#c3 1.#c2 32.#c1 1.#c3 32.#c2 1.#c1 ";
    const std::u32string kUnitKeys = Keys(
        "(1) 8 8 8 8 8 * * # (1) 9 9 9 9 9 * * # (1) 8 8 8 8 8 * * # "
        "(1) 9 9 9 9 9 * * # (1) 8 8 8 8 8 * * # (1) 9 9 9 9 9 * * #");
    ASSERT_EQ(kUnitKeys.size(), 6u * 20u);
    constexpr std::size_t kUnits = 5'000;
    const ConversionResult result = ConvertMelody(U"1c1 " + Repeat(kUnit, kUnits));
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.tokens.size(), 1 + 6 * kUnits);
    EXPECT_TRUE(SameLongText(result.keys, Keys("1 9 9") + Repeat(kUnitKeys, kUnits)));
}

// Many tokens: a unit of four tokens that starts and ends at a quarter in the first octave, so
// every repetition writes the same keys, and a melody cut after any token writes the keys of the
// whole units before it and of the unit's first tokens. Each unit ends in a line break.
constexpr std::u32string_view kUnit[] = {U"8c2", U"16-", U"4#f1", U"4.g1"};
constexpr std::u32string_view kUnitText = U"8c2 16- 4#f1 4.g1 \r\n";
constexpr std::u32string_view kNormalisedUnitText = U"8c2 16- 4#f1 4.g1 ";
constexpr std::u32string_view kUnitKeys = U"1 8 * 0 8 4 9 * * # (5) ";
constexpr std::u32string_view kPrefixText[] = {U"", U"8c2", U"8c2 16-", U"8c2 16- 4#f1"};
constexpr std::u32string_view kPrefixKeys[] = {U"", U"1 8 * ", U"1 8 * 0 8 ",
                                               U"1 8 * 0 8 4 9 * * # "};

class ManyTokens : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ManyTokens, Convert) {
    const std::size_t count = GetParam();
    const std::size_t units = count / 4;
    const std::size_t rest = count % 4;
    const std::u32string melody = Repeat(kUnitText, units) + std::u32string(kPrefixText[rest]);
    const ConversionResult result = ConvertMelody(melody);
    ASSERT_FALSE(result.failed);
    EXPECT_TRUE(SameLongText(result.normalisedText, Repeat(kNormalisedUnitText, units) +
                                                        std::u32string(kPrefixText[rest])));
    ASSERT_EQ(result.tokens.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        if (result.tokens[i] != kUnit[i % 4]) {
            ADD_FAILURE() << "token " << i << " is " << ::testing::PrintToString(result.tokens[i]);
            break;
        }
    }
    EXPECT_TRUE(
        SameLongText(result.keys, Repeat(kUnitKeys, units) + std::u32string(kPrefixKeys[rest])));
}

INSTANTIATE_TEST_SUITE_P(Counts, ManyTokens,
                         ::testing::Values(32'767, 32'768, 32'769, 65'537, kMillion),
                         [](const auto& info) { return std::to_string(info.param); });

// A failure far into the melody: the failing token's index is not cut to 16 bits. (A million
// tokens before a failure are in the table above.)
class ManyTokensThenABadOne : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ManyTokensThenABadOne, KeepsTheKeysBeforeIt) {
    const std::size_t count = GetParam();
    const std::size_t units = count / 4;
    const std::size_t rest = count % 4;
    const std::u32string melody = Repeat(kUnitText, units) + std::u32string(kPrefixText[rest]) +
                                  (rest == 0 ? U"8c4 8d1" : U" 8c4 8d1");
    const ConversionResult result = ConvertMelody(melody);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.failedToken, count);
    EXPECT_EQ(result.tokens.size(), count + 2);
    EXPECT_TRUE(SpansCoverTheKeys(result));
    // After the unit's first tokens the composer's state is known: 8c4 writes its note key and
    // the duration keys from there, then fails on the octave.
    constexpr std::u32string_view kBadNoteKeys[] = {U"1 8 ", U"1 ", U"1 ", U"1 8 "};
    EXPECT_TRUE(SameLongText(result.keys, Repeat(kUnitKeys, units) +
                                              std::u32string(kPrefixKeys[rest]) +
                                              std::u32string(kBadNoteKeys[rest])));
}

INSTANTIATE_TEST_SUITE_P(Counts, ManyTokensThenABadOne,
                         ::testing::Values(32'767, 32'768, 32'769, 65'537),
                         [](const auto& info) { return std::to_string(info.param); });

// Characters that are no part of the notation: each of them is an ordinary character, so it
// reads like any other letter that is no note, digit, ".", "-" or "#", wherever it stands.
constexpr char32_t kNonNotationCharacters[] = {
    U'\0',          // NUL
    U'\t',          // tab
    U'\n',          // a line feed without its carriage return
    U'\u00a0',      // no-break space
    U'\u0663',      // ARABIC-INDIC DIGIT THREE
    U'\ufffd',      // replacement character
    U'\U0001F3B5',  // musical note, outside the BMP
    U'\U0010FFFF',  // the last code point
};

struct NonNotationCase {
    std::u32string_view token;  // a well-formed token
    std::size_t position;       // 1-based: the character replaced, or the one it is put before
    bool failed;
    std::u32string keys;  // when failed, the keys written before the failure
};

constexpr bool kFails = true;
constexpr bool kConverts = false;

// Each position of each shape replaced by each of those characters.
const NonNotationCase kReplaced[] = {
    // D N O
    {U"8c1", 1, kFails, Keys("1")},
    {U"8c1", 2, kFails, Keys("")},
    {U"8c1", 3, kFails, Keys("1 8")},
    // D # N O
    {U"8#c1", 1, kFails, Keys("1")},
    {U"8#c1", 2, kFails, Keys("1")},  // no "#" left: D is "8?"
    {U"8#c1", 3, kFails, Keys("")},
    {U"8#c1", 4, kFails, Keys("1 8")},
    {U"16#f2", 1, kFails, Keys("4")},
    {U"16#f2", 2, kFails, Keys("4")},
    {U"16#f2", 3, kFails, Keys("")},  // no "#" left: the note letter is the third character
    {U"16#f2", 4, kFails, Keys("")},
    {U"16#f2", 5, kFails, Keys("4 8 8")},
    // D N O with a two-digit duration
    {U"16c1", 1, kFails, Keys("1")},
    {U"16c1", 2, kFails, Keys("1")},
    {U"16c1", 3, kFails, Keys("")},
    {U"16c1", 4, kFails, Keys("1 8 8")},
    // D . N O
    {U"4.e2", 1, kFails, Keys("(3)")},
    {U"4.e2", 2, kFails, Keys("3")},  // no dot left: D is "4?"
    {U"4.e2", 3, kFails, Keys("")},
    {U"4.e2", 4, kFails, Keys("(3)")},
    {U"16.c1", 1, kFails, Keys("(1)")},
    {U"16.c1", 2, kFails, Keys("(1)")},
    {U"16.c1", 3, kFails, Keys("")},  // no dot left: the note letter is the third character
    {U"16.c1", 4, kFails, Keys("")},
    {U"16.c1", 5, kFails, Keys("(1) 8 8")},
    // D . # N O
    {U"8.#c1", 1, kFails, Keys("(1)")},
    {U"8.#c1", 2, kFails, Keys("1")},         // no dot left: a sharp note with D "8?"
    {U"8.#c1", 3, kConverts, Keys("(1) 8")},  // no "#" left: D is "8.", the third unread
    {U"8.#c1", 4, kFails, Keys("")},
    {U"8.#c1", 5, kFails, Keys("(1) 8")},
    {U"16.#f2", 1, kFails, Keys("(4)")},
    {U"16.#f2", 2, kFails, Keys("(4)")},
    {U"16.#f2", 3, kConverts, Keys("")},             // no dot left: six characters, ignored
    {U"16.#f2", 4, kConverts, Keys("(4) 8 8 * #")},  // length 6 is sharp all the same
    {U"16.#f2", 5, kFails, Keys("")},
    {U"16.#f2", 6, kFails, Keys("(4) 8 8")},
    // D -
    {U"4-", 1, kFails, Keys("0")},
    {U"4-", 2, kConverts, Keys("")},  // no "-" left: two characters, ignored
    {U"16-", 1, kFails, Keys("0")},
    {U"16-", 2, kFails, Keys("0")},
    {U"16-", 3, kFails, Keys("")},  // no "-" left: D N O with the note letter "6"
};

// Each of those characters put before each position of each shape (position L + 1: at the end).
const NonNotationCase kInserted[] = {
    // D N O: four characters, D is the first two
    {U"8c1", 1, kFails, Keys("1")},
    {U"8c1", 2, kFails, Keys("1")},
    {U"8c1", 3, kFails, Keys("")},
    {U"8c1", 4, kFails, Keys("")},
    // D # N O: five characters with "#", D the first two
    {U"8#c1", 1, kFails, Keys("1")},
    {U"8#c1", 2, kFails, Keys("1")},
    {U"8#c1", 3, kFails, Keys("1")},
    {U"8#c1", 4, kFails, Keys("")},
    {U"8#c1", 5, kFails, Keys("")},
    // six characters without "." or "-": ignored
    {U"16#f2", 1, kConverts, Keys("")},
    {U"16#f2", 2, kConverts, Keys("")},
    {U"16#f2", 3, kConverts, Keys("")},
    {U"16#f2", 4, kConverts, Keys("")},
    {U"16#f2", 5, kConverts, Keys("")},
    {U"16#f2", 6, kConverts, Keys("")},
    // five characters without "#": D N O and a fifth character unread
    {U"16c1", 1, kFails, Keys("")},
    {U"16c1", 2, kFails, Keys("")},
    {U"16c1", 3, kFails, Keys("")},
    {U"16c1", 4, kFails, Keys("1 8 8")},
    {U"16c1", 5, kConverts, Keys("1 8 8")},
    // D . N O becomes dotted of length 5 without "#": D the first two
    {U"4.e2", 1, kFails, Keys("(3)")},
    {U"4.e2", 2, kFails, Keys("(3)")},
    {U"4.e2", 3, kConverts, Keys("(3) *")},  // D is "4."
    {U"4.e2", 4, kFails, Keys("")},
    {U"4.e2", 5, kFails, Keys("")},
    // dotted of length 6: always sharp
    {U"16.c1", 1, kFails, Keys("(1)")},
    {U"16.c1", 2, kFails, Keys("(1)")},
    {U"16.c1", 3, kConverts, Keys("(1) 8 8 #")},
    {U"16.c1", 4, kConverts, Keys("(1) 8 8 #")},
    {U"16.c1", 5, kFails, Keys("")},
    {U"16.c1", 6, kFails, Keys("")},
    {U"8.#c1", 1, kFails, Keys("(1)")},
    {U"8.#c1", 2, kFails, Keys("(1)")},
    {U"8.#c1", 3, kConverts, Keys("(1) 8 #")},  // D is "8."
    {U"8.#c1", 4, kConverts, Keys("(1) 8 #")},
    {U"8.#c1", 5, kFails, Keys("")},
    {U"8.#c1", 6, kFails, Keys("")},
    // dotted of length 7: no shape
    {U"16.#f2", 1, kFails, Keys("")},
    {U"16.#f2", 2, kFails, Keys("")},
    {U"16.#f2", 3, kFails, Keys("")},
    {U"16.#f2", 4, kFails, Keys("")},
    {U"16.#f2", 5, kFails, Keys("")},
    {U"16.#f2", 6, kFails, Keys("")},
    {U"16.#f2", 7, kFails, Keys("")},
    // D - becomes a rest whose D is the first two characters
    {U"4-", 1, kFails, Keys("0")},
    {U"4-", 2, kFails, Keys("0")},
    {U"4-", 3, kFails, Keys("0")},
    {U"16-", 1, kFails, Keys("0")},
    {U"16-", 2, kFails, Keys("0")},
    {U"16-", 3, kConverts, Keys("0 8 8")},
    {U"16-", 4, kConverts, Keys("0 8 8")},
};

template <std::size_t N>
void ExpectNonNotationCharacter(const NonNotationCase (&cases)[N], bool replace) {
    for (const char32_t character : kNonNotationCharacters) {
        for (const NonNotationCase& c : cases) {
            std::u32string token(c.token);
            if (replace) {
                token[c.position - 1] = character;
            } else {
                token.insert(c.position - 1, 1, character);
            }
            SCOPED_TRACE(::testing::PrintToString(token));
            const ConversionResult result = ConvertMelody(token);
            EXPECT_EQ(result.normalisedText, token);
            EXPECT_EQ(result.tokens, std::vector<std::u32string>{token});
            EXPECT_EQ(result.failed, c.failed);
            EXPECT_EQ(result.keys, c.keys);
        }
    }
}

TEST(WorstInputs, NonNotationCharacterInPlaceOfEachCharacter) {
    ExpectNonNotationCharacter(kReplaced, true);
}

TEST(WorstInputs, NonNotationCharacterBeforeEachCharacter) {
    ExpectNonNotationCharacter(kInserted, false);
}

TEST(WorstInputs, NonNotationCharactersAsTokensAndAroundThem) {
    for (const char32_t character : kNonNotationCharacters) {
        const std::u32string s(1, character);
        SCOPED_TRACE(::testing::PrintToString(s));
        // Alone, a one-character token: ignored.
        ConversionResult result = ConvertMelody(s);
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(result.tokens, std::vector<std::u32string>{s});
        EXPECT_EQ(result.keys, U"");
        // As tokens of their own between notes, and at both ends.
        result = ConvertMelody(Text(s, U" 8c1 ", s + s, U" 8d1 ", s));
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(result.tokens.size(), 5u);
        EXPECT_EQ(result.keys, U"1 8 2 ");
        // Joining two notes into a token of seven characters: ignored.
        result = ConvertMelody(Text(U"8c1", s, U"8d1"));
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(result.keys, U"");
        // Many of them in a row: one long ignored token.
        result = ConvertMelody(Text(U"8c1 ", Repeat(s, 100'000), U" 8d1"));
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(result.tokens.size(), 3u);
        EXPECT_EQ(result.keys, U"1 8 2 ");
    }
}

}  // namespace
}  // namespace tecloria::conversion
