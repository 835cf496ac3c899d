#include <conversion/parse_token.h>
#include <conversion/recognition_error.h>
#include <gtest/gtest.h>

#include <string>

namespace tecloria::conversion {
namespace {

struct ReadCase {
    std::u32string_view token;
    TokenKind kind;
    std::u32string_view duration = U"";
    char32_t letter = 0;
    char32_t octave = 0;
    bool sharp = false;
    bool dotted = false;
};

constexpr bool kSharp = true;
constexpr bool kDotted = true;

void ExpectReading(const ReadCase& c) {
    SCOPED_TRACE(::testing::PrintToString(std::u32string(c.token)));
    const ParsedToken parsed = ParseToken(c.token);
    EXPECT_EQ(parsed.kind, c.kind);
    EXPECT_EQ(std::u32string(parsed.fields.duration), std::u32string(c.duration));
    EXPECT_EQ(parsed.fields.letter, c.letter);
    EXPECT_EQ(parsed.fields.octave, c.octave);
    EXPECT_EQ(parsed.fields.sharp, c.sharp);
    EXPECT_EQ(parsed.fields.dotted, c.dotted);
}

TEST(ParseToken, WellFormedShapes) {
    const ReadCase cases[] = {
        {U"8c1", TokenKind::Note, U"8", U'c', U'1'},
        {U"4e2", TokenKind::Note, U"4", U'e', U'2'},
        {U"16c1", TokenKind::Note, U"16", U'c', U'1'},
        {U"32b3", TokenKind::Note, U"32", U'b', U'3'},
        {U"8#c1", TokenKind::Note, U"8", U'c', U'1', kSharp},
        {U"16#f2", TokenKind::Note, U"16", U'f', U'2', kSharp},
        {U"4.e2", TokenKind::Note, U"4", U'e', U'2', false, kDotted},
        {U"16.c1", TokenKind::Note, U"16", U'c', U'1', false, kDotted},
        {U"8.#c1", TokenKind::Note, U"8", U'c', U'1', kSharp, kDotted},
        {U"16.#f2", TokenKind::Note, U"16", U'f', U'2', kSharp, kDotted},
        {U"4-", TokenKind::Rest, U"4"},
        {U"16-", TokenKind::Rest, U"16"},
        {U"32-", TokenKind::Rest, U"32"},
    };
    for (const auto& c : cases) ExpectReading(c);
}

// The reading looks at the length, at ".", "-" and "#", and at fixed positions; whatever stands
// at a position that is not examined does not matter, and nothing is checked here.
TEST(ParseToken, FixedPositionsOnly) {
    const ReadCase cases[] = {
        // Dotted, length 4: the second character is not examined, and a "." may stand anywhere.
        {U"4xe2", TokenKind::Note, U"4x", U'e', U'2'},  // no dot: an ordinary 4-character note
        {U"4e.2", TokenKind::Note, U"4", U'.', U'2', false, kDotted},
        {U".4e2", TokenKind::Note, U".", U'e', U'2', false, kDotted},
        {U"16.-", TokenKind::Note, U"1", U'.', U'-', false, kDotted},  // no dotted rests
        // Dotted, length 5 without "#": the third character is not examined.
        {U"16xc1", TokenKind::Note, U"16", U'x', U'c'},  // no dot: D N O and a fifth unread
        {U"1.6c1", TokenKind::Note, U"1.", U'c', U'1', false, kDotted},
        {U"16c.1", TokenKind::Note, U"16", U'.', U'1', false, kDotted},
        // Dotted, length 5 with "#" in third place.
        {U"#.#c1", TokenKind::Note, U"#", U'c', U'1', kSharp, kDotted},
        // Dotted, length 6: always sharp; the third and fourth characters are not examined.
        {U"16..f2", TokenKind::Note, U"16", U'f', U'2', kSharp, kDotted},
        {U"1.6xf2", TokenKind::Note, U"1.", U'f', U'2', kSharp, kDotted},
        {U"16.cc1", TokenKind::Note, U"16", U'c', U'1', kSharp, kDotted},
        // A "-" anywhere (and no "."): a rest, whose duration is the first one or two characters.
        {U"-", TokenKind::Rest, U"-"},
        {U"-8", TokenKind::Rest, U"-"},
        {U"x-", TokenKind::Rest, U"x"},
        {U"8-x", TokenKind::Rest, U"8-"},
        {U"16-xx", TokenKind::Rest, U"16"},
        {U"1234-", TokenKind::Rest, U"12"},
        {U"8c-1", TokenKind::Rest, U"8c"},
        {U"#-", TokenKind::Rest, U"#"},
        // Length 3.
        {U"abc", TokenKind::Note, U"a", U'b', U'c'},
        {U"8C1", TokenKind::Note, U"8", U'C', U'1'},
        // Length 4 with "#" anywhere: D N O from positions 1, 3, 4.
        {U"8c#1", TokenKind::Note, U"8", U'#', U'1', kSharp},
        {U"#8c1", TokenKind::Note, U"#", U'c', U'1', kSharp},
        {U"8c1#", TokenKind::Note, U"8", U'1', U'#', kSharp},
        // Length 4 without "#": D is two characters.
        {U"8c1x", TokenKind::Note, U"8c", U'1', U'x'},
        {U"+8c1", TokenKind::Note, U"+8", U'c', U'1'},
        // Length 5 with "#" anywhere: D N O from positions 1-2, 4, 5.
        {U"#16f2", TokenKind::Note, U"#1", U'f', U'2', kSharp},
        {U"16f2#", TokenKind::Note, U"16", U'2', U'#', kSharp},
        // Length 5 without "#": the fifth character is not examined.
        {U"16c1x", TokenKind::Note, U"16", U'c', U'1'},
        // Ignored: lengths 0, 1, 2 and 6 or more without "." or "-".
        {U"", TokenKind::Ignored},
        {U"c", TokenKind::Ignored},
        {U"#", TokenKind::Ignored},
        {U"8c", TokenKind::Ignored},
        {U"8c18d1", TokenKind::Ignored},
        {U"16#f2x", TokenKind::Ignored},
        {U"abcdefghij", TokenKind::Ignored},
        // Characters are code points: one outside the BMP counts once.
        {U"8\U0001F3B51", TokenKind::Note, U"8", U'\U0001F3B5', U'1'},
        {U"\U0001F3B5\U0001F3B5", TokenKind::Ignored},
    };
    for (const auto& c : cases) ExpectReading(c);
}

TEST(ParseToken, MalformedDottedTokensFail) {
    const std::u32string_view cases[] = {
        // Length 5 with "#", but not in third place.
        U"8#.c1",
        U"#8.c1",
        U"8.c#1",
        U"8.c1#",
        // A dot, but a length that has no shape to read a note from.
        U".",
        U"8.",
        U".c1",
        U"8.-",
        U"16.#f2x",
        U"..........",
    };
    for (const auto token : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(token)));
        EXPECT_THROW(ParseToken(token), RecognitionError);
    }
}

}  // namespace
}  // namespace tecloria::conversion
