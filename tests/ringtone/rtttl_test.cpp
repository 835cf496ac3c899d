#include <composer/composer.h>
#include <gtest/gtest.h>
#include <ringtone/rtttl.h>

#include <string>
#include <string_view>
#include <vector>

#include "conversion_test_support.h"
#include "melody_symbols.h"
#include "reading_expectations.h"

namespace tecloria::ringtone {
namespace {

using ::tecloria::testing::Place;
using ::tecloria::testing::PlacedRemark;
using ::tecloria::testing::RemarksAre;
using ::tecloria::testing::RemarksPointInside;

using Case = ::tecloria::testing::ReadingCase;

void Check(const Case& c) { ::tecloria::testing::CheckReading(c, ReadRtttl, Format::Rtttl); }

TEST(ReadRtttl, EveryFormOfTheGrammar) {
    const Case cases[] = {
        {U"t:d=4,o=6,b=63:c", U"4c2"},
        {U"t:d=4,o=6,b=63:8c", U"8c2"},
        {U"t:d=4,o=6,b=63:c5,c6,c7", U"4c1 4c2 4c3"},
        {U"t:d=4,o=6,b=63:1c,2c,4c,8c,16c,32c", U"1c2 2c2 4c2 8c2 16c2 32c2"},
        {U"t:d=4,o=6,b=63:c,d,e,f,g,a,b", U"4c2 4d2 4e2 4f2 4g2 4a2 4b2"},
        // The sharp forms; e# is f and b# the c of the next octave; h is b.
        {U"t:d=4,o=6,b=63:c#,d#,f#,g#,a#", U"4#c2 4#d2 4#f2 4#g2 4#a2"},
        {U"t:d=4,o=6,b=63:8f#6", U"8#f2"},
        {U"t:d=4,o=6,b=63:e#5,b#5,b#6", U"4f1 4c2 4c3"},
        {U"t:d=4,o=6,b=63:h,h5,8h#5", U"4b2 4b1 8c2"},
        // The sharp written _ as some players write it, the octave after it kept.
        {U"t:d=4,o=6,b=63:c_,8f_5,a_7.,8g_.5,e_5,b_5,h_6", U"4#c2 8#f1 4.#a3 8.#g1 4f1 4c2 4c3"},
        // Pauses; a dotted one is a pause and one of half its length (an octave is no matter).
        {U"t:d=4,o=6,b=63:p,8p,32p,1p", U"4- 8- 32- 1-"},
        {U"t:d=4,o=6,b=63:p.,8p.,16p6.,1p.", U"4- 8- 8- 16- 16- 32- 1- 2-"},
        // The dot after the octave, before it, or straight after the duration.
        {U"t:d=4,o=6,b=63:c.,8c6.,4c.6,16f#6.,16f#.6,32c.,8.d",
         U"4.c2 8.c2 4.c2 16.#f2 16.#f2 32.c2 8.d2"},
        // Case and blanks do not matter.
        {U"T:D=8,O=5,B=63:C,F#6,P,H.,E#", U"8c1 8#f2 8- 8.b1 8f1"},
        {U" t : d = 8 , o = 5 , b = 63 : 8 e 6 , 8f# 6 ,\r\n 4. g6 ,\t16p ", U"8e2 8#f2 4.g2 16-"},
        // Defaults in any order, some or none of them, other keys skipped.
        {U"t:b=63,o=5,d=8:c", U"8c1"},
        {U"t::c", U"4c2"},
        {U"t:d=16:c", U"16c2"},
        {U"t:o=7:c", U"4c3"},
        {U"t:l=15,d=8,s=1,v=7:c", U"8c2"},
        {U"::c", U"4c2"},
        {U"t:d=32,o=5,b=63:c.,p", U"32.c1 32-"},
    };
    for (const Case& c : cases) Check(c);
}

TEST(ReadRtttl, NameAndTempo) {
    struct NamedCase {
        std::u32string_view text;
        std::u32string_view name;
        int beatsPerMinute;
        int tempo;
        std::vector<PlacedRemark> remarks = {};
    };
    const NamedCase cases[] = {
        {U"Nombre:b=125:c", U"Nombre", 125, 125},
        {U"  Un nombre largo de veras :d=4:c", U"Un nombre largo de veras", 63, 63},
        {U"t::c", U"t", 63, 63},
        {U"t:b=120:c", U"t", 120, 125, {{U"120", "se toca a 125 ppm"}}},
        {U"t:b=45:c", U"t", 45, 40, {{U"45", "se toca a 40 ppm"}}},  // a tie: the slower one
        {U"t:b=900:c", U"t", 900, 250, {{U"900", "250 ppm"}}},
        {U"t:b=99999999999:c", U"t", 1'000'000, 250, {{U"99999999999", "250 ppm"}}},
        {U"t:b=0:c", U"t", 63, 63, {{U"0", "no válido para b=: se usa 63"}}},
        {U"t:b=1x5:c", U"t", 63, 63, {{U"1x5", "no válido para b="}}},
        {U"t:b=:c", U"t", 63, 63, {{U"b=", "no válido para b="}}},
    };
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(c.text)));
        const Reading reading = ReadRtttl(c.text);
        EXPECT_EQ(reading.name, c.name);
        EXPECT_EQ(reading.beatsPerMinute, c.beatsPerMinute);
        EXPECT_EQ(reading.tempo, c.tempo);
        EXPECT_TRUE(RemarksAre(reading.remarks, Place(c.text, c.remarks)));
    }
}

// Tunes as collections publish them, each written out again by hand in the notation.
TEST(ReadRtttl, PublishedTunes) {
    const Case cases[] = {
        // "Twinkle, Twinkle, Little Star", the first line.
        {U"Estrellita:d=4,o=5,b=125:c,c,g,g,a,a,2g,f,f,e,e,d,d,2c",
         U"4c1 4c1 4g1 4g1 4a1 4a1 2g1 4f1 4f1 4e1 4e1 4d1 4d1 2c1"},
        // Beethoven, the Ode to Joy, first phrase in D major.
        {U"Himno:d=4,o=6,b=100:f#,f#,g,a,a,g,f#,e,d,d,e,f#,f#.,8e,2e",
         U"4#f2 4#f2 4g2 4a2 4a2 4g2 4#f2 4e2 4d2 4d2 4e2 4#f2 4.#f2 8e2 2e2"},
        // Beethoven, Für Elise, the opening.
        {U"Para Elisa:d=16,o=6,b=125:e,d#,e,d#,e,b5,d,c,8a5,p,c5,e5,a5,8b5,p,e5,g#5,b5,8c",
         U"16e2 16#d2 16e2 16#d2 16e2 16b1 16d2 16c2 8a1 16- 16c1 16e1 16a1 8b1 16- 16e1 16#g1 "
         U"16b1 8c2"},
        // "Good Morning to All", the birthday song, whole.
        {U"Cumple:d=4,o=6,b=125:8d.,16d,e,d,g,2f#,8d.,16d,e,d,a,2g,8d.,16d,d7,b,g,f#,e,8c7.,"
         U"16c7,b,g,a,2g.",
         U"8.d2 16d2 4e2 4d2 4g2 2#f2 8.d2 16d2 4e2 4d2 4a2 2g2 8.d2 16d2 4d3 4b2 4g2 4#f2 4e2 "
         U"8.c3 16c3 4b2 4g2 4a2 2.g2"},
        // "Frère Jacques" an octave low, as buzzer projects print it: moved up as a whole.
        {U"Jacques:d=4,o=4,b=100:g,a,b,g,g,a,b,g,b,c5,2d5,b,c5,2d5",
         U"4g1 4a1 4b1 4g1 4g1 4a1 4b1 4g1 4b1 4c2 2d2 4b1 4c2 2d2",
         {{U"g", "octavas 4 a 5: se toca una octava más alta", 22}}},
        // The Pink Panther's theme from a collection that writes the sharp as _, each octave
        // written out.
        {U"Pantera:d=8,o=6,b=125:d_5,4e5,p,f_5,4g5,p,d_5,e5,f_5,g5,c,b5,e5,g5,b5,2a_5",
         U"8#d1 4e1 8- 8#f1 4g1 8- 8#d1 8e1 8#f1 8g1 8c2 8b1 8e1 8g1 8b1 2#a1"},
        // Triplets written as 12ths and 24ths: the dotted 16th and the dotted 32nd are nearest.
        {U"Tresillos:d=4,o=5,b=100:12c,12e,12g,2c6,24g,24a,24b,c6",
         U"16.c1 16.e1 16.g1 2c2 32.g1 32.a1 32.b1 4c2",
         {{U"12", "El teléfono no tiene 1/12: se lee como 1/16 con puntillo"},
          {U"12", "1/12", 28},
          {U"12", "1/12", 32},
          {U"24", "El teléfono no tiene 1/24: se lee como 1/32 con puntillo"},
          {U"24", "1/24", 44},
          {U"24", "1/24", 48}}},
        // Reaching up into octave 8: moved down as a whole.
        {U"Alto:d=8,o=7,b=200:c,e,g,c8,g,4c8",
         U"8c2 8e2 8g2 8c3 8g2 4c3",
         {{U"c8", "octavas 7 a 8: se toca una octava más baja", 19}}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(ReadRtttl, BrokenTextsGiveRemarks) {
    const Case cases[] = {
        {U"", U"", {{U"", "Faltan los dos puntos"}, {U"", "no tiene notas"}}},
        {U"c,d,e", U"4c2 4d2 4e2", {{U"", "Faltan los dos puntos"}}},
        {U"t:d=4,o=5,b=125",
         U"",
         {{U"", "Faltan los dos puntos tras los valores y también las notas", 15}}},
        {U"d=8,o=5,b=125:c,d", U"8c1 8d1", {{U"", "Falta el nombre"}}},
        {U"t:c,d", U"4c2 4d2", {{U":", "Faltan los valores"}}},
        {U"t:d=4,o=6,b=63:", U"", {{U"", "no tiene notas", 15}}},
        {U"t:d=4,o=6,b=63:c,,d,", U"4c2 4d2", {{U",", "Nota vacía", 17}, {U",", "Nota vacía", 19}}},
        {U"t:d=4,o=6,b=63:c,x,8i6,d",
         U"4c2 4d2",
         {{U"x", "«x» no es una nota", 15}, {U"8i6", "«i» no es una nota"}}},
        {U"t:d=4,o=6,b=63:c,ñ,d", U"4c2 4d2", {{U"ñ", "«ñ» no es una nota"}}},
        {U"t:d=4,o=6,b=63:8,#6,c",
         U"4c2",
         {{U"8", "Falta la nota", 15}, {U"#6", "no es una nota"}}},
        // Octave 9 is read as 8, and the tune then moves down.
        {U"t:d=4,o=6,b=63:c9,c6",
         U"4c3 4c1",
         {{U"c9", "una octava más baja"}, {U"9", "Octava 9 no válida (4 a 8)"}}},
        {U"t:d=4,o=6,b=63:c0,c5",
         U"4c1 4c2",
         {{U"c0", "una octava más alta"}, {U"0", "Octava 0 no válida"}}},
        {U"t:d=4,o=6,b=63:65c,128d,0f",
         U"4c2 4d2 4f2",
         {{U"65", "Duración 65 no válida (de 1 a 64): se usa 4"},
          {U"128", "Duración 128 no válida"},
          {U"0", "Duración 0 no válida", 24}}},
        {U"t:d=4,o=6,b=63:32p.",
         U"32-",
         {{U"32p.", "no hay silencio de 1/64 para la mitad, queda en 32-"}}},
        {U"Hola, mundo:d=4,o=6,b=63:c",
         U"4c2",
         {{U"Hola, mundo", "El nombre lleva una coma: ¿faltan unos dos puntos?"}}},
        {U"t:d=65,o=9,b=0,x:c",
         U"4c3",
         {{U"65", "Duración 65"},
          {U"9", "Octava 9"},
          {U"0", "no válido para b="},
          {U"x", "no es un valor"},
          {U"c", "una octava más baja", 16}}},
        {U"t:d=64,o=x:c",
         U"32c2",
         {{U"64", "El teléfono no tiene 1/64: se lee como 1/32"},
          {U"x", "no válido para o=: se usa 6"}}},
        {U"t:d=4,o=6,b=63:8c6x,c6..,p#,c6#",
         U"8c2 4.c2 4- 4c2",
         {{U"x", "sobra", 18},
          {U".", "segundo puntillo", 23},
          {U"#", "no lleva sostenido", 26},
          {U"#", "sobra", 30}}},
        {U"t:d=4,o=6,b=63:c:d", U"4c2", {{U":d", "sobra", 16}}},
        // Notes too wide apart to move: each note outside is played at the nearest end.
        {U"t:d=4,o=6,b=63:c4,c6,c8",
         U"4c1 4c2 4c3",
         {{U"c4", "La octava 4 no cabe en el teléfono (5 a 7): se toca en la 5"},
          {U"c8", "La octava 8 no cabe en el teléfono (5 a 7): se toca en la 7"}}},
        {U"t:d=4,o=5,b=63:c,b#7", U"4c1 4c3", {{U"b#7", "La octava 8 no cabe"}}},
        // A collection of several tunes: the first one is read.
        {U"a:d=4,o=6,b=63:c,d\nb:d=4,o=6,b=63:e",
         U"4c2 4d2",
         {{U"b:d=4,o=6,b=63:e", "Solo se lee el primer tono"}}},
        {U":::::", U"", {{U":::", "«:» no es una nota", 2}}},
    };
    for (const Case& c : cases) Check(c);
}

// A length the phone does not have takes the phone's length, plain or dotted, nearest in time: a
// 1/12 (0.083 of a whole note) is nearer to the dotted 1/16 (0.094) than to the 1/16 (0.0625) or
// the 1/8 (0.125). A pause has no dotted 1/32 (there is no 1/64 rest for its half).
TEST(ReadRtttl, LengthsThePhoneLacksTakeTheNearest) {
    const Case cases[] = {
        {U"t:d=4,o=6,b=63:12c,24c,3c,6c,48c,64c",
         U"16.c2 32.c2 4.c2 8.c2 32c2 32c2",
         {{U"12", "1/12: se lee como 1/16 con puntillo"},
          {U"24", "1/24: se lee como 1/32 con puntillo"},
          {U"3", "1/3: se lee como 1/4 con puntillo", 23},
          {U"6", "1/6: se lee como 1/8 con puntillo", 26},
          {U"48", "1/48: se lee como 1/32"},
          {U"64", "El teléfono no tiene 1/64: se lee como 1/32"}}},
        // Dotted, the whole written length counts: a dotted 1/12 is exactly a 1/8.
        {U"t:d=4,o=6,b=63:12c.,24c.,48c.,64c.,5c",
         U"8c2 16c2 32c2 32c2 8.c2",
         {{U"12", "1/12 con puntillo: se lee como 1/8"},
          {U"24", "1/24 con puntillo: se lee como 1/16"},
          {U"48", "1/48 con puntillo: se lee como 1/32"},
          {U"64", "1/64 con puntillo: se lee como 1/32"},
          {U"5", "1/5: se lee como 1/8 con puntillo"}}},
        {U"t:d=4,o=6,b=63:12p,24p,12p.",
         U"16- 32- 32- 8-",
         {{U"12", "1/12: se lee como 1/16 con puntillo"},
          {U"24", "1/24: se lee como 1/32"},
          {U"12", "1/12 con puntillo: se lee como 1/8", 21}}},
        // A default length the phone lacks is said once, at d=; a note that comes out otherwise
        // (dotted, or a pause) is said where it stands.
        {U"t:d=12,o=5,b=63:c,d,4e,c.,p",
         U"16.c1 16.d1 4e1 8c1 16- 32-",
         {{U"12", "El teléfono no tiene 1/12: se lee como 1/16 con puntillo"},
          {U"c.", "1/12 con puntillo: se lee como 1/8"}}},
        {U"t:d=24,o=5,b=63:c,p",
         U"32.c1 32-",
         {{U"24", "1/24: se lee como 1/32 con puntillo"}, {U"p", "1/24: se lee como 1/32", 17}}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(ReadRtttl, MoreThanThePhoneHolds) {
    const std::u32string text =
        U"t:d=8,o=5,b=125:" +
        ::tecloria::testing::Join(std::vector<std::u32string>(51, U"c"), U",");
    const Reading reading = ReadRtttl(text);
    EXPECT_EQ(reading.symbols.size(), 51u);
    EXPECT_TRUE(RemarksAre(reading.remarks, {{text.size() - 1, 1,
                                              "El teléfono guarda 50 notas y silencios; el "
                                              "tono tiene 51: la última no se guardará"}}));
}

TEST(ReadRtttl, KeepsTheNotesAsWrittenBesideThePlacedOnes) {
    struct WrittenCase {
        std::u32string_view text;
        std::u32string_view notation;  // placed in the phone's octaves
        std::u32string_view written;   // RTTTL's octave 5 is the phone's 1, so 4 is 0 and 8 is 4
    };
    const WrittenCase cases[] = {
        {U"t:d=4,o=6,b=63:c5,8c#6,p,c.7", U"4c1 8#c2 4- 4.c3", U"4c1 8#c2 4- 4.c3"},
        // Moved up by a whole octave to fit, written below.
        {U"t:d=4,o=4,b=63:c,e,g,c5", U"4c1 4e1 4g1 4c2", U"4c0 4e0 4g0 4c1"},
        // Too wide to move: clamped, written where they were.
        {U"t:d=4,o=8,b=63:c,c4,8d6", U"4c3 4c1 8d2", U"4c4 4c0 8d2"},
        // e# is f, b# the c above, also beyond the phone; a dotted pause is two pauses.
        {U"t:d=8,o=5,b=63:e#,b#7,p.,a4", U"8f1 8c3 8- 16- 8a1", U"8f1 8c4 8- 16- 8a0"},
        // An octave RTTTL does not have is read as the nearest it has, and written so.
        {U"t:d=4,o=5,b=63:c2,c9", U"4c1 4c3", U"4c0 4c4"},
    };
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(c.text)));
        const Reading reading = ReadRtttl(c.text);
        EXPECT_EQ(reading.notation, c.notation);
        EXPECT_EQ(composer::NotationOf(reading.written), c.written);
        EXPECT_TRUE(::tecloria::testing::WrittenBesideTheSymbols(reading));
    }
}

TEST(ReadRtttl, KeepsAThousandRemarksAndCountsTheRest) {
    const std::u32string text =
        U"t:d=8,o=5,b=125:" + ::tecloria::testing::Repeat(U"x,", 1500) + U"c";
    const Reading reading = ReadRtttl(text);
    EXPECT_EQ(reading.notation, U"8c1");
    EXPECT_EQ(reading.remarks.size(), kMaxRemarks);
    EXPECT_EQ(reading.remarksLeftOut, 500u);
    EXPECT_TRUE(RemarksPointInside(reading, text));
}

TEST(WriteRtttl, ChoosesTheCommonDurationAndOctave) {
    struct WriteCase {
        std::u32string_view notation;
        std::u32string_view name;
        int tempo;
        std::u32string_view rtttl;
    };
    const WriteCase cases[] = {
        {U"", U"Tecloria", 125, U"Tecloria:d=4,o=6,b=125:"},
        {U"8e2 8#f2 4.g2 16-", U"Tecloria", 125, U"Tecloria:d=8,o=6,b=125:e,f#,4g.,16p"},
        {U"4c1 4c1 4g1 2g1", U"Estrellita", 100, U"Estrellita:d=4,o=5,b=100:c,c,g,2g"},
        {U"16c3 16d3 8e3 1- 32.#a1", U"t", 250, U"t:d=16,o=7,b=250:c,d,8e,1p,32a#5."},
        // Ties keep d=4 and o=6; sharp e and b are written plain, as the phone plays them.
        {U"4c1 8c3 4#e2 8#b1 4d2", U"t", 63, U"t:d=4,o=6,b=63:c5,8c7,e,8b5,d"},
        // Colons and line breaks cannot stand in a name.
        {U"4c2", U"a:b\r\nc", 40, U"abc:d=4,o=6,b=40:c"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(c.notation)));
        const std::u32string rtttl =
            WriteRtttl(::tecloria::testing::SymbolsOfMelody(c.notation), c.name, c.tempo);
        EXPECT_EQ(rtttl, c.rtttl);
        const Reading back = ReadRtttl(rtttl);
        EXPECT_EQ(back.tempo, c.tempo);
        EXPECT_TRUE(back.notation == c.notation || c.notation.find(U"#e") != std::u32string::npos);
    }
}

}  // namespace
}  // namespace tecloria::ringtone
