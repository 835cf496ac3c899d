#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion_test_support.h"
#include "reference_conversion.h"

namespace tecloria::conversion {
namespace {

using ::tecloria::testing::Keys;
using ::tecloria::testing::SpansCoverTheKeys;

TEST(RecognitionError, CarriesTheFixedMessage) {
    // The message is UTF-8: the accented i is the two bytes C3 AD.
    EXPECT_STREQ(RecognitionError().what(),
                 "No se puede reconocer correctamente de la melodia!. Rev\xC3\xADsela. :(");
}

struct ConversionCase {
    std::u32string_view melody;
    std::u32string_view normalised;
    std::vector<std::u32string> tokens;
    std::u32string keys;
};

TEST(ConvertMelody, Table) {
    const ConversionCase cases[] = {
        {U"", U"", {U""}, U""},
        {U"     ", U"", {U""}, U""},
        {U"4c1", U"4c1", {U"4c1"}, U"1 "},
        {U"  8c1   8d1  ", U"8c1 8d1", {U"8c1", U"8d1"}, U"1 8 2 "},
        // Notes on consecutive lines without a space at the line break join into one token.
        {U"8c1\r\n8d1", U"8c18d1", {U"8c18d1"}, U""},
        {U"8c1 \r\n 8d1", U"8c1  8d1", {U"8c1", U"", U"8d1"}, U"1 8 2 "},
        {U"8c1 \r\n8d1", U"8c1 8d1", {U"8c1", U"8d1"}, U"1 8 2 "},
        {U"4c1 8d1\r\n", U"4c1 8d1", {U"4c1", U"8d1"}, U"1 2 8 "},
        {U"8c1 \r\n", U"8c1 ", {U"8c1"}, U"1 8 "},
        {U"8c\r1 8d1 \n", U"8c1 8d1 \n", {U"8c1", U"8d1", U"\n"}, U"1 8 2 "},
        // A tune over two lines, every shape.
        {U"4e2 8#d2 4e2 \r\n8.b1 16- 2a1 16.#f2 8.c1",
         U"4e2 8#d2 4e2 8.b1 16- 2a1 16.#f2 8.c1",
         {U"4e2", U"8#d2", U"4e2", U"8.b1", U"16-", U"2a1", U"16.#f2", U"8.c1"},
         U"3 * 2 8 # 3 9 (7) 8 * * 0 8 6 9 9 (4) 8 8 8 * # (1) 9 * * "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(c.melody)));
        const ConversionResult result = ConvertMelody(c.melody);
        EXPECT_EQ(result.normalisedText, c.normalised);
        EXPECT_EQ(result.tokens, c.tokens);
        EXPECT_EQ(result.keys, c.keys);
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(result.failedToken, 0u);
        EXPECT_TRUE(SpansCoverTheKeys(result));
    }
}

struct FailedConversionCase {
    std::u32string_view melody;
    std::u32string_view normalised;
    std::vector<std::u32string> tokens;
    std::u32string keysBefore;
    std::size_t failedToken;
};

// A failure leaves the normalised text, every token (also those after the failing one) and the
// keys written before it.
TEST(ConvertMelody, FailuresKeepTextTokensAndKeysSoFar) {
    const FailedConversionCase cases[] = {
        // note letter: nothing of the token
        {U"8h1", U"8h1", {U"8h1"}, U"", 0},
        {U"4c1 8C1 8d1", U"4c1 8C1 8d1", {U"4c1", U"8C1", U"8d1"}, U"1 ", 1},
        // duration: the note key
        {U"xc1", U"xc1", {U"xc1"}, U"1 ", 0},
        {U"8c1 3d1 8e1", U"8c1 3d1 8e1", {U"8c1", U"3d1", U"8e1"}, U"1 8 2 ", 1},
        // octave: the note key and its duration keys
        {U"8c1 8c4 8d1", U"8c1 8c4 8d1", {U"8c1", U"8c4", U"8d1"}, U"1 8 1 ", 1},
        {U"16#f4", U"16#f4", {U"16#f4"}, U"4 8 8 ", 0},
        // rest duration: the rest key
        {U"4- x-", U"4- x-", {U"4-", U"x-"}, U"0 0 ", 1},
        // dotted checks: nothing of the token
        {U"  8c1 \r\n 8#.c1  4d1 ", U"8c1  8#.c1 4d1", {U"8c1", U"", U"8#.c1", U"4d1"}, U"1 8 ", 2},
        {U".c1 8c1", U".c1 8c1", {U".c1", U"8c1"}, U"", 0},
        {U"8c1\r\n 16.#f2x", U"8c1 16.#f2x", {U"8c1", U"16.#f2x"}, Keys("1 8"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(c.melody)));
        const ConversionResult result = ConvertMelody(c.melody);
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.normalisedText, c.normalised);
        EXPECT_EQ(result.tokens, c.tokens);
        EXPECT_EQ(result.keys, c.keysBefore);
        EXPECT_EQ(result.failedToken, c.failedToken);
        EXPECT_TRUE(SpansCoverTheKeys(result));
    }
}

TEST(ConvertMelody, EachConversionStartsAfresh) {
    EXPECT_TRUE(ConvertMelody(U"32c3 8h1").failed);
    const ConversionResult result = ConvertMelody(U"4c1");
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.keys, U"1 ");
    EXPECT_EQ(result.failedToken, 0u);
}

}  // namespace
}  // namespace tecloria::conversion
