// The key sheet's contents: one row per note or rest with its token and keys, the header's counts,
// and where the phone's memory ends.

#include <sheet/key_sheet.h>

#include <gtest/gtest.h>

#include <conversion_test_support.h>
#include <ostream>
#include <string>
#include <vector>

namespace tecloria::sheet {

void PrintTo(const Row& r, std::ostream* os) {
    *os << "{" << r.number << ", token " << r.token << ", \"" << r.tokenText << "\", \"" << r.keys
        << "\", " << (r.rest ? "rest" : "note") << ", " << (r.kept ? "kept" : "left out") << "}";
}

namespace {

using tecloria::testing::Repeat;

KeySheet SheetOf(std::u32string_view melody, int tempo = 125, std::u32string_view name = U"",
                 SheetRows rows = SheetRows::Kept) {
    conversion::ConversionResult result = conversion::ConvertMelody(melody);
    EXPECT_FALSE(result.failed);
    return MakeKeySheet(std::move(result), tempo, name, rows);
}

TEST(KeySheet, OneRowPerNoteOrRestWithItsTokenAndItsKeysAsOnScreen) {
    // The empty token (space, line break, space) and the joined notes enter nothing and get no
    // row; the numbers count notes and rests only.
    const KeySheet sheet = SheetOf(U"8#f2 4- \r\n 16.#c1 8c18d1 4.e3 32- 8#b1");
    const std::vector<Row> expected = {
        {1, 0, "8#f2", "4 8 * #", false, true},       {2, 1, "4-", "0 9", true, true},
        {3, 3, "16.#c1", "(1) 8 * * #", false, true}, {4, 5, "4.e3", "(3) 9 9 * *", false, true},
        {5, 6, "32-", "0 8 8 8", true, true},         {6, 7, "8#b1", "7 8 * #", false, true},
    };
    EXPECT_EQ(sheet.rows, expected);
    EXPECT_EQ(sheet.notes, 4u);
    EXPECT_EQ(sheet.rests, 2u);
    EXPECT_EQ(sheet.kept, 6u);
    EXPECT_EQ(sheet.leftOut, 0u);
    EXPECT_FALSE(sheet.cut());

    // 24 presses, 2 of them long: 22 x 0.4 s + 2 x 1 s = 10.8 s, as the guide counts them.
    EXPECT_EQ(sheet.counts.presses, 24u);
    EXPECT_EQ(sheet.counts.longPresses, 2u);
    EXPECT_DOUBLE_EQ(sheet.counts.seconds, 10.8);
    EXPECT_EQ(sheet.tempoText, "Tempo: 125 ppm · 4 notas y 2 silencios");
    EXPECT_EQ(sheet.countsText,
              "6 notas y silencios, 24 pulsaciones (2 largas). Se tarda alrededor de 11 s en "
              "introducirla, contando 0,4 s por pulsación y 1 s por pulsación larga.");
    EXPECT_EQ(sheet.memoryText,
              "El teléfono guarda la melodía entera: caben hasta 50 notas y silencios y tiene 6.");
    EXPECT_EQ(sheet.cutText, "");
}

struct CutCase {
    std::size_t symbols;
    std::size_t leftOut;
    const char* memory;
    const char* cut;       // the sheet of the rows kept
    const char* wholeCut;  // the sheet of the whole melody
};

TEST(KeySheet, ThePhoneKeepsTheFirstFiftyAndTheSheetSaysWhereTheRestIsLeftOut) {
    const CutCase cases[] = {
        {50, 0,
         "El teléfono guarda la melodía entera: caben hasta 50 notas y silencios y tiene 50.", "",
         ""},
        {51, 1,
         "La melodía tiene 51 notas y silencios y el teléfono guarda 50: se corta en la 51 "
         "(«16-»). Queda fuera la última.",
         "Aquí se acaba la memoria del teléfono (50 notas y silencios). Queda fuera 1 nota o "
         "silencio más, que esta hoja no lista.",
         "Aquí se acaba la memoria del teléfono (50 notas y silencios). Lo que sigue no se "
         "guarda: 1 nota o silencio queda fuera."},
        {62, 12,
         "La melodía tiene 62 notas y silencios y el teléfono guarda 50: se corta en la 51 "
         "(«16-»). Quedan fuera las 12 últimas, de la 51 a la 62.",
         "Aquí se acaba la memoria del teléfono (50 notas y silencios). Quedan fuera 12 notas y "
         "silencios más, que esta hoja no lista.",
         "Aquí se acaba la memoria del teléfono (50 notas y silencios). Lo que sigue no se "
         "guarda: 12 notas y silencios quedan fuera."},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.symbols);
        // An ignored token first, so that token and row numbers differ; every 51st symbol a rest.
        std::u32string melody = U"c " + Repeat(U"8c1 4.d2 ", 25);
        for (std::size_t i = 50; i < c.symbols; ++i) melody += i == 50 ? U"16- " : U"8e3 ";
        const KeySheet sheet = SheetOf(melody);
        const KeySheet whole = SheetOf(melody, 125, U"", SheetRows::Whole);
        // The sheet ends with the 50th row; asked for, the rows left out follow it.
        ASSERT_EQ(sheet.rows.size(), 50u);
        ASSERT_EQ(whole.rows.size(), c.symbols);
        EXPECT_EQ(sheet.listsLeftOut(), false);
        EXPECT_EQ(whole.listsLeftOut(), c.leftOut > 0);
        for (const KeySheet* s : {&sheet, &whole}) {
            EXPECT_EQ(s->kept, 50u);
            EXPECT_EQ(s->leftOut, c.leftOut);
            EXPECT_EQ(s->cut(), c.leftOut > 0);
            EXPECT_TRUE(s->rows[49].kept);
            EXPECT_EQ(s->rows[49].number, 50u);
            EXPECT_EQ(s->rows[49].token, 50u);
            EXPECT_EQ(s->memoryText, c.memory);
            // The header counts the fifty kept, whatever the rows listed: not the rest 51st.
            EXPECT_EQ(s->counts.symbols, 50u);
            EXPECT_EQ(s->counts.leftOut, c.leftOut);
            EXPECT_EQ(s->tempoText, "Tempo: 125 ppm · 50 notas y 0 silencios");
        }
        EXPECT_EQ(sheet.rows, std::vector<Row>(whole.rows.begin(), whole.rows.begin() + 50));
        for (std::size_t i = 50; i < whole.rows.size(); ++i) EXPECT_FALSE(whole.rows[i].kept) << i;
        EXPECT_EQ(sheet.cutText, c.cut);
        EXPECT_EQ(whole.cutText, c.wholeCut);
        EXPECT_EQ(sheet.countsText, whole.countsText);
    }
}

TEST(KeySheet, NamedAfterTheTuneOrMelodiaAtTheChosenTempo) {
    EXPECT_EQ(SheetOf(U"8c1", 125).name, "Melodía");
    const KeySheet named = SheetOf(U"4- 8c1", 63, U"Cumpleaños");
    EXPECT_EQ(named.name, "Cumpleaños");
    EXPECT_EQ(named.tempo, 63);
    EXPECT_EQ(named.tempoText, "Tempo: 63 ppm · 1 nota y 1 silencio");
    // Control characters of a name read from a file are named, not written as they stand, and a
    // name too long for the sheet's title is cut.
    EXPECT_EQ(SheetOf(U"8c1", 125, U"A\u0007B").name, "A[U+0007]B");
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += "ñ";
    EXPECT_EQ(SheetOf(U"8c1", 125, std::u32string(70, U'ñ')).name, sixty + "…");
}

TEST(KeySheet, ALongTokenIsQuotedCut) {
    const KeySheet sheet = SheetOf(U"16---------------- 8c1");
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_TRUE(sheet.rows[0].rest);
    EXPECT_EQ(sheet.rows[0].tokenText, "16----------…");
}

TEST(KeySheet, AMelodyOfNoNoteSaysThereIsNothingToEnter) {
    for (const char32_t* melody : {U"", U"c 8c1\r\n8d1"}) {
        const KeySheet sheet = SheetOf(melody);
        EXPECT_TRUE(sheet.rows.empty());
        EXPECT_EQ(sheet.memoryText,
                  "La melodía no tiene ninguna nota ni ningún silencio: no hay nada que "
                  "introducir.");
        EXPECT_EQ(sheet.tempoText, "Tempo: 125 ppm · 0 notas y 0 silencios");
    }
}

TEST(Legend, EveryKeyOfTheComposerInKeypadOrderThenTheLongPress) {
    const std::vector<LegendEntry> expected = {
        {"1", "do"},
        {"2", "re"},
        {"3", "mi"},
        {"4", "fa"},
        {"5", "sol"},
        {"6", "la"},
        {"7", "si"},
        {"0", "silencio"},
        {"8", "más corta"},
        {"9", "más larga"},
        {"*", "octava"},
        {"#", "sostenido"},
        {"(2)", "mantener apretada la tecla un rato: la nota con puntillo"},
    };
    EXPECT_EQ(Legend(), expected);
}

TEST(PageText, CountsFromOne) {
    EXPECT_EQ(PageText(1, 3), "Página 1 de 3");
    EXPECT_EQ(PageText(12, 12), "Página 12 de 12");
}

}  // namespace
}  // namespace tecloria::sheet
