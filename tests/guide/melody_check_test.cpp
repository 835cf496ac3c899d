// The melody check: the remarks before entering a tune, and its counts.

#include <guide/melody_check.h>

#include <gtest/gtest.h>

#include <conversion_test_support.h>
#include <string>
#include <vector>

namespace tecloria::guide {

// GoogleTest finds this by argument-dependent lookup, which does not look into an unnamed
// namespace, so it has to stay outside the one below. The kind is printed as its number in the
// enum.
void PrintTo(const Remark& r, std::ostream* os) {
    *os << "{kind " << static_cast<int>(r.kind) << ", token " << r.token << ", step " << r.step
        << "}";
}

namespace {

using tecloria::testing::Repeat;

// A failed conversion is a nonfatal check here, so the steps are still built and the test runs on.
// Tokens that enter nothing, such as "c" or "8c1234", do not fail the conversion and may be passed
// in.
GuideSteps StepsOf(std::u32string_view melody) {
    conversion::ConversionResult result = conversion::ConvertMelody(melody);
    EXPECT_FALSE(result.failed);
    return GuideSteps(std::move(result));
}

struct RemarkCase {
    const char32_t* melody;
    std::vector<Remark> remarks;
};

// Expected remarks are {kind, token, step}, both counted from 0. A token that enters nothing still
// takes a token index but no step: in "c 8c 8d1" the two short tokens are 0 and 1, and both point
// at step 0, which is "8d1". Line breaks do not separate tokens, so "8c1\r\n8d1" is one token.
TEST(CheckMelody, NamesEachTokenThePhoneWillNotKeepAsTyped) {
    using K = RemarkKind;
    // With no step after it, an ignored token falls back on the last one: "16#f216c1\r\n8a3" is
    // token 1, yet its step is 0, that of "4e1". When no token enters anything, NoSymbols stands
    // alone, and "c 8c1\r\n8d1" gets no TooShort or JoinedNotes beside it.
    const RemarkCase cases[] = {
        {U"8c1 4- 8#f2 16.#c1", {}},
        // no sharp on e and b, dotted or not, in any octave; other sharps are fine
        {U"8#e2 8#f2 4.#b1 16#b3", {{K::NoSharp, 0, 0}, {K::NoSharp, 2, 2}, {K::NoSharp, 3, 3}}},
        // ignored tokens point at the step that follows them
        {U"8c1 \r\n 8d1", {{K::EmptyToken, 1, 1}}},
        {U"c 8c 8d1", {{K::TooShort, 0, 0}, {K::TooShort, 1, 0}}},
        {U"8c1\r\n8d1 4e1", {{K::JoinedNotes, 0, 0}}},
        {U"4e1 16#f216c1\r\n8a3", {{K::JoinedNotes, 1, 0}}},
        // the last ignored token points at the last step
        {U"4e1 8c1234 xyzabc", {{K::TooLong, 1, 0}, {K::TooLong, 2, 0}}},
        {U"", {{K::NoSymbols, 0, 0}}},
        {U"c 8c1\r\n8d1", {{K::NoSymbols, 0, 0}}},
    };
    for (const RemarkCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(c.melody)));
        const GuideSteps steps = StepsOf(c.melody);
        EXPECT_EQ(CheckMelody(steps).remarks, c.remarks);
    }
}

TEST(CheckMelody, ATuneOfFiftySymbolsFitsAndTheFiftyFirstIsWhereItIsCut) {
    // Rests count as much as notes; the tokens that enter nothing do not count.
    const std::u32string fifty = U"c " + Repeat(U"8c1 4- ", 25);
    const MelodyCheck fits = CheckMelody(StepsOf(fifty));
    EXPECT_EQ(fits.remarks, (std::vector<Remark>{{RemarkKind::TooShort, 0, 0}}));
    EXPECT_EQ(fits.counts.symbols, 50u);

    const GuideSteps fiftyOne = StepsOf(fifty + U"16#f2 \r\n 8#e1");
    const MelodyCheck check = CheckMelody(fiftyOne);
    // The cut comes first: token 51 ("16#f2", the 51st symbol) is where it happens. What comes
    // after it is not kept, and nothing more is said of it.
    const std::vector<Remark> expected = {{RemarkKind::TooManySymbols, 51, 50},
                                          {RemarkKind::TooShort, 0, 0}};
    EXPECT_EQ(check.remarks, expected);
    EXPECT_EQ(RemarkText(check.remarks.front(), fiftyOne),
              "Se cortará en «16#f2» (nota 51): la melodía tiene 52 notas y silencios y el "
              "teléfono guarda 50; desde ahí no se guarda nada.");
}

// RemarkText needs the steps as well as the remark, to quote the token and to tell a note from a
// rest. Tokens 2 to 5 enter nothing, so all four texts name "4c1", step 2, as "nota 3". The joined
// token is quoted without its line breaks.
TEST(RemarkText, SaysWhyInPlainWords) {
    const GuideSteps steps = StepsOf(U"8#e2 4.#b1 \r\n 8c 8c1\r\n8d1\r\n16#f2 8c1234 4c1");
    const MelodyCheck check = CheckMelody(steps);
    const std::vector<std::string> expected = {
        "«8#e2» (nota 1): el compositor no tiene mi sostenido; la nota suena como mi natural.",
        "«4.#b1» (nota 2): el compositor no tiene si sostenido; la nota suena como si "
        "natural.",
        "Un elemento vacío antes de la nota 3: quedaron dos espacios seguidos (un espacio a cada "
        "lado de un salto de línea). No introduce nada.",
        "«8c» (antes de la nota 3) es demasiado corto y no introduce nada: una nota lleva "
        "duración, letra de la nota y octava (8c1); un silencio, duración y guion (8-).",
        "«8c18d116#f2» (antes de la nota 3) no introduce nada: son 3 notas unidas (8c1, 8d1 y "
        "16#f2). Un "
        "salto de línea no separa las notas: hace falta un espacio entre ellas.",
        "«8c1234» (antes de la nota 3) es demasiado largo para una nota y no introduce nada.",
    };
    std::vector<std::string> texts;
    for (const Remark& remark : check.remarks) texts.push_back(RemarkText(remark, steps));
    EXPECT_EQ(texts, expected);
    // Counted as the steps count them: a rest is a "silencio", and a token after the last step
    // stands after it.
    const GuideSteps rests = StepsOf(U"c 4- 16#f2 xyzabc");
    const MelodyCheck restsCheck = CheckMelody(rests);
    // Fatal, because the next checks index both remarks.
    ASSERT_EQ(restsCheck.remarks.size(), 2u);
    EXPECT_EQ(RemarkText(restsCheck.remarks[0], rests),
              "«c» (antes del silencio 1) es demasiado corto y no introduce nada: una nota lleva "
              "duración, letra de la nota y octava (8c1); un silencio, duración y guion (8-).");
    EXPECT_EQ(RemarkText(restsCheck.remarks[1], rests),
              "«xyzabc» (tras la nota 2) es demasiado largo para una nota y no introduce nada.");
    // There is no step 0 to look up here, so this kind has to be worded without its token and
    // step.
    EXPECT_EQ(RemarkText({RemarkKind::NoSymbols, 0, 0}, StepsOf(U"")),
              "La melodía no tiene ninguna nota ni ningún silencio: no hay nada que introducir.");
}

TEST(FinishedText, SaysHowMuchOfTheTuneThePhoneHolds) {
    EXPECT_EQ(FinishedText(StepsOf(U"8c1 4-")), "Listo: toda la melodía está introducida.");
    EXPECT_EQ(FinishedText(StepsOf(Repeat(U"8c1 4- ", 25))),
              "Listo: toda la melodía está introducida.");
    // "c" enters nothing and 31 pairs plus "16#f2" make 63. Exactly fifty symbols, as in the case
    // above, still count as the whole tune.
    EXPECT_EQ(FinishedText(StepsOf(U"c " + Repeat(U"8c1 4- ", 31) + U"16#f2")),
              "Listo: se han introducido las 50 primeras de 63 notas y silencios.");
}

// The split is all or nothing: one part that is no note empties the list. An octave is a single
// digit, which settles where a note ends: "1c11c11c1" can only be 1c1, 1c1, 1c1, and in "16c18d1"
// the 8 belongs to the second note.
TEST(JoinedNotesOf, SplitsNotesRunTogether) {
    const std::pair<const char32_t*, std::vector<std::u32string_view>> cases[] = {
        {U"8c18d1", {U"8c1", U"8d1"}},
        {U"16c18d1", {U"16c1", U"8d1"}},
        {U"16#f232#g3", {U"16#f2", U"32#g3"}},
        {U"1c11c11c1", {U"1c1", U"1c1", U"1c1"}},
        {U"8c1", {}},      // one note alone is not notes run together
        {U"8c18d", {}},    // the second part is no note
        {U"8c1x8d1", {}},  // something between them
        {U"3c18d1", {}},   // 3 is no duration
        {U"8C18D1", {}},   // upper case is not the notation
        {U"8c48d1", {}},   // no octave 4
    };
    for (const auto& [token, notes] : cases) {
        EXPECT_EQ(JoinedNotesOf(token), notes) << ::testing::PrintToString(std::u32string(token));
    }
}

TEST(Counts, PressesLongPressesAndTheTimeToEnterThem) {
    struct CountCase {
        std::u32string melody;
        std::size_t symbols, leftOut, presses, longPresses;
        double seconds;
        const char* text;
    };
    const CountCase cases[] = {
        {U"4c1", 1, 0, 1, 0, 0.4,
         "1 nota o silencio, 1 pulsación. Se tarda menos de 1 s en introducirla, contando 0,4 s "
         "por pulsación y 1 s por pulsación larga."},
        // (4) 8 8 * #, 0 9 9: eight presses, one of them long
        {U"16.#f2 4-", 2, 0, 8, 1, 7 * 0.4 + 1.0,
         "2 notas y silencios, 8 pulsaciones (1 larga). Se tarda alrededor de 4 s en "
         "introducirla, contando 0,4 s por pulsación y 1 s por pulsación larga."},
        {U"", 0, 0, 0, 0, 0, "0 notas y silencios, 0 pulsaciones."},
        // Past the 50th symbol nothing is counted or timed: one 0 for each rest kept, the 8 of
        // the rests after them left out.
        {Repeat(U"4- ", 50) + U"8- 16-", 50, 2, 50, 0, 50 * 0.4,
         "50 de 52 notas y silencios, 50 pulsaciones. Se tarda alrededor de 20 s en introducir "
         "las 50, contando 0,4 s por pulsación y 1 s por pulsación larga; el resto, 2, no cabe "
         "en el teléfono."},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.melody));
        const KeyCounts counts = CheckMelody(StepsOf(c.melody)).counts;
        EXPECT_EQ(counts.symbols, c.symbols);
        EXPECT_EQ(counts.leftOut, c.leftOut);
        EXPECT_EQ(counts.presses, c.presses);
        EXPECT_EQ(counts.longPresses, c.longPresses);
        EXPECT_DOUBLE_EQ(counts.seconds, c.seconds);
        EXPECT_EQ(CountsText(counts), c.text);
    }
    const std::pair<KeyCounts, const char*> texts[] = {
        // 150 notes with long presses: (1) 8 then (1) ... - long minutes and seconds.
        {{150, 0, 300, 150, 150 * 1.0 + 150 * 0.4},
         "150 notas y silencios, 300 pulsaciones (150 largas). Se tarda alrededor de 3 min 30 s "
         "en introducirla, contando 0,4 s por pulsación y 1 s por pulsación larga."},
        // A long tune imported: the fifty the phone keeps, and the rest in a word.
        {{50, 568, 274, 4, 270 * 0.4 + 4 * 1.0},
         "50 de 618 notas y silencios, 274 pulsaciones (4 largas). Se tarda alrededor de 1 min "
         "52 s en introducir las 50, contando 0,4 s por pulsación y 1 s por pulsación larga; el "
         "resto, 568, no cabe en el teléfono."},
        {{50, 1, 50, 0, 20},
         "50 de 51 notas y silencios, 50 pulsaciones. Se tarda alrededor de 20 s en introducir "
         "las 50, contando 0,4 s por pulsación y 1 s por pulsación larga; la última no cabe en "
         "el teléfono."},
        {{1, 0, 1, 0, 60},
         "1 nota o silencio, 1 pulsación. Se tarda alrededor de 1 min en "
         "introducirla, contando 0,4 s por pulsación y 1 s por pulsación larga."},
    };
    for (const auto& [counts, text] : texts) EXPECT_EQ(CountsText(counts), text);
}

}  // namespace
}  // namespace tecloria::guide
