/*
 * Checks the reading of melodies written in the composer's own notation, token by token. Table
 * rows give a text, the notation it should become and the remarks expected, each placed by a piece
 * of the text; the shared CheckReading does the comparing. Further tests go past the phone's 50
 * symbols and past the limit on remarks. The last one holds the reader against a second path, in
 * which the melody is converted to keys and the keys are replayed on the composer.
 */
#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>
#include <ringtone/notation.h>

#include <string>
#include <string_view>
#include <vector>

#include "conversion_test_support.h"
#include "melody_generator.h"
#include "melody_symbols.h"
#include "reading_expectations.h"

namespace tecloria::ringtone {
namespace {

using ::tecloria::testing::RemarksAre;
using ::tecloria::testing::RemarksPointInside;

using Case = ::tecloria::testing::ReadingCase;

// Beyond the row itself, the shared check demands that a reading of this format carries no tempo
// and that its written notes equal its symbols, octaves included.
void Check(const Case& c) { ::tecloria::testing::CheckReading(c, ReadNotation, Format::Notation); }

TEST(ReadNotation, EveryTokenAsConvertirEntersIt) {
    const Case cases[] = {
        {U"", U""},
        {U"8e2 8#f2 4.g2 16-", U"8e2 8#f2 4.g2 16-"},
        {U"1c1 2.d2 16.#f3 32#a1 4- 32- 8#e2", U"1c1 2.d2 16.#f3 32#a1 4- 32- 8#e2"},
        // Blanks of every kind between the tokens, line breaks too.
        {U"  8e2\r\n8#f2\t4.g2\u00A016-\n", U"8e2 8#f2 4.g2 16-"},
        // What the converter passes over in a token it enters, this reading passes over too.
        {U"16c1x 8c1", U"16c1 8c1"},
    };
    for (const Case& c : cases) Check(c);
}

TEST(ReadNotation, TokensThatEnterNothingAreSkippedWithARemark) {
    // A skipped token leaves the tokens around it untouched. The last piece of the run-together
    // row, "8c", is searched from character 10, because its first occurrence is the start of
    // "8c18d1". A long token is quoted by its first 12 characters, yet its remark covers all 14.
    const Case cases[] = {
        {U"8e2 x 4g2", U"8e2 4g2", {{U"x", "«x» no es una nota ni un silencio"}}},
        {U"8c4 8c0",
         U"",
         {{U"8c4", "«8c4»: el compositor no tiene la octava 4 (1 a 3)"},
          {U"8c0", "no tiene la octava 0"}}},
        {U"3c1 64-",
         U"",
         {{U"3c1", "«3c1»: la duración 3 no existe (1, 2, 4, 8, 16 o 32)"},
          {U"64-", "la duración 64 no existe"}}},
        {U"8C1", U"", {{U"8C1", "«8C1»: las notas se escriben en minúscula"}}},
        // Notes run together, a misshapen dot, no note letter, too short.
        {U"8c18d1 .c1 8.c#1 8h1 8c",
         U"",
         {{U"8c18d1", "no es una nota"},
          {U".c1", "no es una nota"},
          {U"8.c#1", "no es una nota"},
          {U"8h1", "no es una nota"},
          {U"8c", "no es una nota", 10}}},
        {U"RTTTL,8e6,8f#6", U"", {{U"RTTTL,8e6,8f#6", "«RTTTL,8e6,8f…» no es una nota"}}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(ReadNotation, MoreThanThePhoneHolds) {
    // Fifty symbols in 25 repeats of 7 characters, then three more. The remark therefore sits at
    // character 175 and covers the 5 characters of "16#f2", the first symbol that is not kept. All
    // 53 stay in the reading.
    const std::u32string text = ::tecloria::testing::Repeat(U"8c1 4- ", 25) + U"16#f2 8e1 4g1";
    const Reading reading = ReadNotation(text);
    EXPECT_EQ(reading.symbols.size(), 53u);
    EXPECT_TRUE(RemarksAre(reading.remarks,
                           {{175, 5,
                             "El teléfono guarda 50 notas y silencios; la melodía tiene 53: las 3 "
                             "últimas no se guardarán"}}));
}

TEST(ReadNotation, KeepsAThousandRemarksAndCountsTheRest) {
    // Of 1,500 remarks 1,000 are kept and 500 only counted. The note at the end shows that reading
    // goes on after the limit is reached.
    const std::u32string text = ::tecloria::testing::Repeat(U"x ", 1500) + U"8c1";
    const Reading reading = ReadNotation(text);
    EXPECT_EQ(reading.notation, U"8c1");
    EXPECT_EQ(reading.remarks.size(), kMaxRemarks);
    EXPECT_EQ(reading.remarksLeftOut, 500u);
    EXPECT_TRUE(RemarksPointInside(reading, text));
}

// Every well-formed melody reads as the symbols its converted keys enter on the composer.
TEST(ReadNotation, ReadsWhatTheConvertedKeysEnter) {
    for (const unsigned seed : {31u, 32u, 33u}) {
        ::tecloria::testing::MelodyGenerator generator(seed);
        for (int n = 0; n < 500; ++n) {
            const std::u32string melody = generator.Melody();
            SCOPED_TRACE(::testing::PrintToString(melody));
            const Reading reading = ReadNotation(melody);
            const conversion::ConversionResult converted = conversion::ConvertMelody(melody);
            ASSERT_FALSE(converted.failed);
            ASSERT_EQ(reading.symbols, composer::ReplayKeys(converted.keys));
            ASSERT_EQ(reading.written, reading.symbols);
            // A well-formed melody gives no remark but the one about the phone's 50 symbols,
            // however many there are beyond them.
            ASSERT_EQ(reading.remarks.size(), reading.symbols.size() > 50 ? 1u : 0u);
            // The token count is a separate function and must agree with the reader: one token for
            // each symbol and none left unrecognised.
            const NotationTokens tokens = CountNotationTokens(melody);
            ASSERT_EQ(tokens.notes + tokens.rests, reading.symbols.size());
            ASSERT_EQ(tokens.others, 0u);
        }
    }
}

}  // namespace
}  // namespace tecloria::ringtone
