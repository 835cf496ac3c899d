#include <conversion/key_generation.h>
#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "conversion_test_support.h"
#include "reference_conversion.h"

namespace tecloria::conversion {
namespace {

using ::tecloria::testing::Keys;
using ::tecloria::testing::PairsOf;
using ::tecloria::testing::SpanPairs;
using ::tecloria::testing::SpansCoverTheKeys;

// The key walk over a token list of its own.
ConversionResult Walk(std::vector<std::u32string> tokens) {
    ConversionResult result;
    result.tokens = std::move(tokens);
    GenerateKeySequence(result);
    return result;
}

struct LevelCase {
    std::u32string_view duration;
    std::optional<DurationLevel> level;
};

TEST(DurationLevelOf, Table) {
    const LevelCase cases[] = {
        {U"1", 0},
        {U"2", 1},
        {U"4", 2},
        {U"8", 3},
        {U"16", 4},
        {U"32", 5},
        // A number is rounded down; a sign, a final point and leading zeros are part of it.
        {U"8.", 3},
        {U"+8", 3},
        {U"08", 3},
        {U"01", 0},
        {U"0016", 4},
        {U"1.9", 0},
        {U"16.5", 4},
        {U"+1.", 0},
        {U"32.0", 5},
        {U"+32.999", 5},
        // Numbers without a level.
        {U"0", std::nullopt},
        {U"3", std::nullopt},
        {U"12", std::nullopt},
        {U"64", std::nullopt},
        {U".5", std::nullopt},
        {U"0.9", std::nullopt},
        {U"-8", std::nullopt},
        {U"-0", std::nullopt},
        {U"-.5", std::nullopt},
        {U"99999999999999999999999999", std::nullopt},
        // Large numbers that wrap to 1 or 8 in a fixed-width integer.
        {U"4294967297", std::nullopt},
        {U"18446744073709551617", std::nullopt},
        {U"18446744073709551624", std::nullopt},
        // Texts that do not read as a number as a whole.
        {U"", std::nullopt},
        {U"-", std::nullopt},
        {U"+", std::nullopt},
        {U".", std::nullopt},
        {U"+.", std::nullopt},
        {U"#", std::nullopt},
        {U"8c", std::nullopt},
        {U"c8", std::nullopt},
        {U"8-", std::nullopt},
        {U"+-8", std::nullopt},
        {U"8..", std::nullopt},
        {U"1.2.", std::nullopt},
        {U"1e1", std::nullopt},
        {U"0x8", std::nullopt},
        {U"8,0", std::nullopt},
        {U" 8", std::nullopt},
        {U"8 ", std::nullopt},
        {U"\t8", std::nullopt},
        {U"\u0663", std::nullopt},      // ARABIC-INDIC DIGIT THREE
        {U"\uff18", std::nullopt},      // FULLWIDTH DIGIT EIGHT
        {U"\U0001D7D6", std::nullopt},  // MATHEMATICAL BOLD DIGIT EIGHT
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(c.duration)));
        EXPECT_EQ(DurationLevelOf(c.duration), c.level);
    }
    // A NUL is a character like any other.
    EXPECT_EQ(DurationLevelOf(std::u32string_view(U"8\0", 2)), std::nullopt);
}

struct KeysCase {
    std::vector<std::u32string> tokens;
    std::u32string keys;
};

TEST(GenerateKeySequence, Table) {
    const KeysCase cases[] = {
        {{U"4c1"}, U"1 "},
        {{U"8c1"}, U"1 8 "},
        {{U"2c1"}, U"1 9 "},
        {{U"1c1"}, U"1 9 9 "},
        {{U"32c1"}, U"1 8 8 8 "},
        {{U"8c2"}, U"1 8 * "},
        {{U"8c3"}, U"1 8 * * "},
        {{U"8c3", U"8c1"}, U"1 8 * * 1 * "},
        {{U"8#c1"}, U"1 8 # "},
        {{U"8.c1"}, U"(1) 8 "},
        {{U"16.#f2"}, U"(4) 8 8 * # "},
        {{U"32.#g3"}, U"(5) 8 8 8 * * # "},
        // A rest presses its own duration keys but leaves the current duration at the last note's.
        {{U"8c1", U"4-", U"8d1"}, U"1 8 0 9 2 "},
        {{U"8-", U"8c1"}, U"0 8 1 8 "},
        {{U"32c1", U"1-", U"4c1"}, Keys("1 8 8 8  0 9 9 9 9 9  1 9 9 9")},
        {{U"4-", U"4-"}, U"0 0 "},
        // A rest has no octave: the next note still counts from the last note's octave.
        {{U"4c3", U"4-", U"4c3"}, Keys("1 * *  0  1")},
        // Every note letter, plain and dotted.
        {{U"4c1", U"4d1", U"4e1", U"4f1", U"4g1", U"4a1", U"4b1"}, U"1 2 3 4 5 6 7 "},
        {{U"4.c1", U"4.d1", U"4.e1", U"4.f1", U"4.g1", U"4.a1", U"4.b1"},
         U"(1) (2) (3) (4) (5) (6) (7) "},
        // Every octave move.
        {{U"4c1", U"4c1"}, Keys("1 1")},
        {{U"4c2", U"4c2"}, Keys("1 *  1")},
        {{U"4c3", U"4c3"}, Keys("1 * *  1")},
        {{U"4c2", U"4c3", U"4c1"}, Keys("1 *  1 *  1 *")},
        {{U"4c3", U"4c2", U"4c1"}, Keys("1 * *  1 * *  1 * *")},
        // Every duration step from every level; the current level follows each note.
        {{U"1c1", U"32c1", U"2c1", U"16c1", U"4c1", U"8c1", U"1c1"},
         Keys("1 9 9  1 8 8 8 8 8  1 9 9 9 9  1 8 8 8  1 9 9  1 8  1 9 9 9")},
        // Order within a note: note key, duration, octave, sharp.
        {{U"16#c3"}, Keys("1 8 8 * * #")},
        // Ignored tokens give nothing and change nothing.
        {{U"", U"8c1", U"c", U"8c18d1", U"4d1"}, Keys("1 8  2 9")},
        {{U""}, U""},
        {{}, U""},
        // Durations read as numbers.
        {{U"+8c1"}, U"1 8 "},
        {{U"08c1"}, U"1 8 "},
        {{U"1.c1"}, U"(1) 9 9 "},
        {{U"8.#c1"}, U"(1) 8 # "},
        // A dotted token of length 5 reads two characters of duration; "1." is 1.
        {{U"1..c1"}, U"(1) 9 9 "},
        // Sharp keys on e and b are written as they stand.
        {{U"4#e1", U"4#b1"}, U"3 # 7 # "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.tokens));
        const ConversionResult result = Walk(c.tokens);
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(result.failedToken, 0u);
        EXPECT_EQ(result.keys, c.keys);
        EXPECT_TRUE(SpansCoverTheKeys(result));
    }
}

TEST(GenerateKeySequence, EveryConversionStartsAtAQuarterInTheFirstOctave) {
    EXPECT_EQ(Walk({U"32c3"}).keys, U"1 8 8 8 * * ");
    EXPECT_EQ(Walk({U"4c1"}).keys, U"1 ");
}

struct SpansCase {
    std::vector<std::u32string> tokens;
    SpanPairs spans;
};

// Where each token's keys lie: ignored tokens have empty spans, and the failing token's span
// holds what it wrote before its failing check.
TEST(GenerateKeySequence, EachTokensKeys) {
    const SpansCase cases[] = {
        // "1 8 " "" "0 9 " "" "(4) 8 * # "
        {{U"8c1", U"", U"4-", U"c", U"16.#f2"}, {{0, 4}, {4, 4}, {4, 8}, {8, 8}, {8, 18}}},
        {{U"4.c1", U"4d1"}, {{0, 4}, {4, 6}}},
        {{U""}, {{0, 0}}},
        {{}, {}},
        // "1 8 " "" and "1 " before the octave 4 is rejected; 8d1 is not read
        {{U"8c1", U"c", U"8c4", U"8d1"}, {{0, 4}, {4, 4}, {4, 6}}},
        {{U"4c1", U"8#.c1", U"4d1"}, {{0, 2}, {2, 2}}},
        {{U"x-"}, {{0, 2}}},
        {{U"8h1"}, {{0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.tokens));
        EXPECT_EQ(PairsOf(Walk(c.tokens).tokenKeys), c.spans);
    }
}

struct FailureCase {
    std::vector<std::u32string> tokens;
    std::u32string keysBefore;  // the keys written when the failure happens
    std::size_t failingToken;
};

void ExpectFailure(const FailureCase& c) {
    SCOPED_TRACE(::testing::PrintToString(c.tokens));
    const ConversionResult result = Walk(c.tokens);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.keys, c.keysBefore);
    EXPECT_EQ(result.failedToken, c.failingToken);
    EXPECT_TRUE(SpansCoverTheKeys(result));
}

// A rejected note letter fails before any key of its token is written.
TEST(GenerateKeySequenceFailure, BadNoteLetterWritesNothingOfItsToken) {
    const FailureCase cases[] = {
        {{U"8h1"}, U"", 0},           {{U"8C1"}, U"", 0},
        {{U"4#H1"}, U"", 0},          {{U"4.x1"}, U"", 0},
        {{U"8\u00e71"}, U"", 0},  // ç
        {{U"xh1"}, U"", 0},       // the letter is checked before the duration
        {{U"8h4"}, U"", 0},       // and before the octave
        {{U"8c1x"}, U"", 0},      // length 4: D is "8c" and N is "1"
        {{U"16.-"}, U"", 0},      // no dotted rests: a dotted note with D "1", N "." and O "-"
        {{U"4c1", U"8h1"}, U"1 ", 1}, {{U"8c1", U"8h1", U"8d1"}, U"1 8 ", 1},
    };
    for (const auto& c : cases) ExpectFailure(c);
}

// A rejected duration text leaves the note key written.
TEST(GenerateKeySequenceFailure, BadDurationWritesTheNoteKey) {
    const FailureCase cases[] = {
        {{U"xc1"}, U"1 ", 0},      {{U"3c1"}, U"1 ", 0},
        {{U"0c1"}, U"1 ", 0},      {{U"12c1"}, U"1 ", 0},
        {{U"64c1"}, U"1 ", 0},     {{U"#8c1"}, U"1 ", 0},
        {{U".5c1"}, U"(1) ", 0},   {{U"3.#c1"}, U"(1) ", 0},
        {{U"12.#c1"}, U"(1) ", 0}, {{U"8c1", U"xd2"}, U"1 8 2 ", 1},
    };
    for (const auto& c : cases) ExpectFailure(c);
}

// A rejected octave leaves the note key and its duration keys written, not its sharp.
TEST(GenerateKeySequenceFailure, BadOctaveWritesNoteAndDurationKeys) {
    const FailureCase cases[] = {
        {{U"8c4"}, U"1 8 ", 0},
        {{U"8c0"}, U"1 8 ", 0},
        {{U"4cx"}, U"1 ", 0},
        {{U"16#f4"}, U"4 8 8 ", 0},
        {{U"8.c9"}, U"(1) 8 ", 0},
        {{U"8c1", U"4d\u0661"}, U"1 8 2 9 ", 1},  // ARABIC-INDIC DIGIT ONE
        {{U"8c3", U"2dz"}, Keys("1 8 * *  2 9 9"), 1},
    };
    for (const auto& c : cases) ExpectFailure(c);
}

// A rejected rest duration leaves the rest key written.
TEST(GenerateKeySequenceFailure, BadRestDurationWritesTheRestKey) {
    const FailureCase cases[] = {
        {{U"x-"}, U"0 ", 0},          {{U"-"}, U"0 ", 0},
        {{U"3-"}, U"0 ", 0},          {{U"-8"}, U"0 ", 0},
        {{U"-8c1"}, U"0 ", 0},  // a "-" makes it a rest of duration "-8"
        {{U"4-", U"x-"}, U"0 0 ", 1}, {{U"8c1", U"64-"}, U"1 8 0 ", 1},
    };
    for (const auto& c : cases) ExpectFailure(c);
}

// The dotted checks fail before any key of their token is written.
TEST(GenerateKeySequenceFailure, MalformedDottedTokenWritesNothingOfItsToken) {
    const FailureCase cases[] = {
        {{U"8#.c1"}, U"", 0},           {{U"4c1", U"8#.c1"}, U"1 ", 1}, {{U".c1"}, U"", 0},
        {{U"8c1", U"8.-"}, U"1 8 ", 1}, {{U"16.#f2x"}, U"", 0},
    };
    for (const auto& c : cases) ExpectFailure(c);
}

// The first failing token ends the walk; later tokens are not read.
TEST(GenerateKeySequenceFailure, FirstFailureEndsTheWalk) {
    const FailureCase cases[] = {
        {{U"8h1", U"8c4"}, U"", 0},
        {{U"8c4", U"8h1"}, U"1 8 ", 0},
        {{U"4c1", U"", U"c", U"x-", U"8c1"}, U"1 0 ", 3},
    };
    for (const auto& c : cases) ExpectFailure(c);
}

}  // namespace
}  // namespace tecloria::conversion
