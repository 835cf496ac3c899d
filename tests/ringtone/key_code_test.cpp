/*
 * Reads phone key sequences written as text and checks the notation, symbols and Spanish remarks
 * that ReadKeyCode gives back. The tables go through Check, which hands each case to the shared
 * reading checker with this reader and its format. The last two tests call the reader directly,
 * because they look at the symbol count and at the remarks left out beyond the limit.
 */
#include <composer/composer.h>
#include <gtest/gtest.h>
#include <ringtone/key_code.h>

#include <string>
#include <string_view>
#include <vector>

#include "conversion_test_support.h"
#include "melody_symbols.h"
#include "reading_expectations.h"

namespace tecloria::ringtone {
namespace {

using ::tecloria::testing::RemarksAre;
using ::tecloria::testing::RemarksPointInside;

using Case = ::tecloria::testing::ReadingCase;

void Check(const Case& c) { ::tecloria::testing::CheckReading(c, ReadKeyCode, Format::KeyCode); }

// Reading starts at duration 4 and octave 1, and both carry over to later notes, while a dot or a
// sharp stays with its own note. In "3 8 * 4 # (5) 9 0" the 9 takes g from 8 back to 4, so the
// rest is "4-".
TEST(ReadKeyCode, AsTecloriaWritesItAndAsCollectionsPrintIt) {
    const Case cases[] = {
        {U"", U""},
        {U"1 8 * (2) # ", U"8c2 8.#d2"},
        {U"3 8 * 4 # (5) 9 0", U"8e2 8#f2 4.g2 4-"},
        {U"1,8,*,(2),#", U"8c2 8.#d2"},
        {U"18*(2)#", U"8c2 8.#d2"},
        {U"1 8 *\r\n( 2 )\t#\n", U"8c2 8.#d2"},
        // Every note key, the rest, both octave steps back to the first.
        {U"1 2 3 4 5 6 7 0", U"4c1 4d1 4e1 4f1 4g1 4a1 4b1 4-"},
        {U"1 * 2 * 3 * 4", U"4c2 4d3 4e1 4f1"},
        // 8 and 9 on a rest change that rest only; on a note they set the next notes' duration.
        {U"0 8 1 9 9 2 0 8 8 8", U"8- 1c1 1d1 8-"},
        {U"(1) (7) 8 8 8 # 5", U"4.c1 32.#b1 32g1"},
    };
    for (const Case& c : cases) Check(c);
}

// A third value in a remark is its offset in the text, given where the same key also occurs
// earlier: in "1 8 8 8 8" the first three 8s go from 4 to 32, and only the one at offset 8 does
// nothing.
TEST(ReadKeyCode, PressesThatDoNothingAndOtherCharactersAreSkipped) {
    const Case cases[] = {
        {U"8 9 * # 1",
         U"4c1",
         {{U"8", "La tecla 8 no actúa sobre nada (aún no hay ninguna nota): se salta"},
          {U"9", "La tecla 9 no actúa sobre nada"},
          {U"*", "La tecla * no actúa sobre nada"},
          {U"#", "La tecla # no actúa sobre nada"}}},
        {U"0 * # 8",
         U"8-",
         {{U"*", "La tecla * no actúa sobre un silencio"},
          {U"#", "La tecla # no actúa sobre un silencio"}}},
        {U"1 8 8 8 8", U"32c1", {{U"8", "más corta que 1/32", 8}}},
        {U"1 9 9 9", U"1c1", {{U"9", "más larga que 1/1", 6}}},
        {U"1 # #", U"4#c1", {{U"#", "ya es sostenida", 4}}},
        {U"(0) (8) (*) 1",
         U"4c1",
         {{U"(0)", "Pulsación larga de 0"},
          {U"(8)", "Pulsación larga de 8"},
          {U"(*)", "Pulsación larga de *"}}},
        {U"1 a 2", U"4c1 4d1", {{U"a", "«a» no es una tecla"}}},
        {U"1 abc;2", U"4c1 4d1", {{U"abc;", "«abc;» no son teclas"}}},
        {U"1 (x) 2", U"4c1 4d1", {{U"(", "Paréntesis"}, {U"x)", "«x)» no son teclas"}}},
        {U"(5", U"4g1", {{U"(", "Paréntesis"}}},
        {U"3)", U"4e1", {{U")", "«)» no es una tecla"}}},
        {U"1 ñ€\U0001F3B5 2", U"4c1 4d1", {{U"ñ€\U0001F3B5", "«ñ€\U0001F3B5» no son teclas"}}},
    };
    for (const Case& c : cases) Check(c);
}

// Fifty times "1 " fills offsets 0 to 99, so the remark covers "(2)", the first press that does
// not fit. The reading itself is not cut.
TEST(ReadKeyCode, MoreThanThePhoneHolds) {
    const std::u32string text = ::tecloria::testing::Repeat(U"1 ", 50) + U"(2) 3";
    const Reading reading = ReadKeyCode(text);
    EXPECT_EQ(reading.symbols.size(), 52u);
    EXPECT_TRUE(RemarksAre(
        reading.remarks,
        {{100, 3,
          "El teléfono guarda 50 notas y silencios; el código tiene 52: las 2 últimas no se "
          "guardarán"}}));
}

TEST(ReadKeyCode, KeepsAThousandRemarksAndCountsTheRest) {
    const std::u32string text = ::tecloria::testing::Repeat(U"8 ", 1200) + U"x 1";
    const Reading reading = ReadKeyCode(text);
    // Reading goes on past the limit: the final 1 is still found after 1201 faults.
    EXPECT_EQ(reading.notation, U"4c1");
    EXPECT_EQ(reading.remarks.size(), kMaxRemarks);
    EXPECT_EQ(reading.remarksLeftOut, 201u);
    EXPECT_TRUE(RemarksPointInside(reading, text));
}

}  // namespace
}  // namespace tecloria::ringtone
