#include <gtest/gtest.h>
#include <ringtone/ringtone.h>

#include <string>
#include <string_view>

namespace tecloria::ringtone {
namespace {

TEST(ReadRingtone, TakesTheReadingThatMakesMoreOfTheText) {
    struct Case {
        std::u32string_view text;
        Format format;
        std::u32string_view notation;
    };
    const Case cases[] = {
        {U"Nombre:d=4,o=5,b=125:8e6,8f#6", Format::Rtttl, U"8e2 8#f2"},
        {U"8e6,8f#6", Format::Rtttl, U"8e2 8#f2"},
        {U"d=8:c", Format::Rtttl, U"8c2"},
        {U"3 8 * 4 # (5) 9 0", Format::KeyCode, U"8e2 8#f2 4.g2 4-"},
        {U"1,8,*", Format::KeyCode, U"8c2"},
        // Without colon or equals sign, the reading that makes more of it.
        {U"1 8 * (2) # 0 x", Format::KeyCode, U"8c2 8.#d2 8-"},
        {U"c,d,e", Format::Rtttl, U"4c2 4d2 4e2"},
        {U"8e6,8f#6,8g6,a", Format::Rtttl, U"8e2 8#f2 8g2 4a2"},
        {U"", Format::KeyCode, U""},
        // The notation, also with a few tokens it has not; never a key code or RTTTL notes.
        {U"8e2 8#f2 4.g2 16-", Format::Notation, U"8e2 8#f2 4.g2 16-"},
        {U"8e2\n8#f2 4.g2 16- x 8c4", Format::Notation, U"8e2 8#f2 4.g2 16-"},
        {U"8c1 hola", Format::Notation, U"8c1"},
    };
    for (const Case& c : cases) {
        const Reading reading = ReadRingtone(c.text);
        EXPECT_EQ(reading.format, c.format) << ::testing::PrintToString(std::u32string(c.text));
        EXPECT_EQ(reading.notation, c.notation);
    }
    // Key codes, RTTTL notes without their header, and prose with a note in it are no notation.
    for (const std::u32string_view text : {U"18*(2)#", U"1 8 * (2) # 0", U"8e6 8f#6",
                                           U"8e6, 8f#6, 4.g6", U"4- 8-", U"la nota 8c1 es aguda"}) {
        EXPECT_NE(ReadRingtone(text).format, Format::Notation)
            << ::testing::PrintToString(std::u32string(text));
    }
}

TEST(ReadsAsRingtone, OnlyPlainRingTones) {
    struct Case {
        std::u32string_view text;
        bool reads;
    };
    const Case cases[] = {
        {U"Nombre:d=4,o=5,b=125:8e6,8f#6,4.g6,16p", true},
        {U"  t::c\r\n", true},
        {U"3 8 * 4 # (5) 9 0", true},
        {U"18*(2)#", true},
        {U"5", true},
        // The notation as the melody box holds it, every token a note or rest.
        {U"8e2 8#f2 4.g2 16-", true},
        {U"8e2\r\n8#f2\r\n", true},
        // Not a whole RTTTL text, or nothing that enters a note.
        {U"8e6,8f#6", false},
        {U"Nota: algo", false},
        {U"t:d=4,o=5,b=125:", false},
        {U"::x", false},
        {U"Llame al 555 1234", false},
        {U"1 2 x", false},
        {U"8 9 *", false},
        {U"", false},
        {U" \r\n", false},
        {U"8e2 8#f2 x", false},
        {U"4- 8-", false},
        {U"8c4", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadsAsRingtone(c.text), c.reads)
            << ::testing::PrintToString(std::u32string(c.text));
    }
}

TEST(Summary, SaysWhatWasRead) {
    struct Case {
        std::u32string_view text;
        std::string_view summary;
    };
    const Case cases[] = {
        {U"Nombre:d=4,o=5,b=125:c,d,e", "Tono RTTTL «Nombre», 125 ppm, 3 notas y silencios"},
        // The tempo it will be played at, not the b= the phone does not have.
        {U"Für Elise:b=120:p", "Tono RTTTL «Für Elise», 125 ppm, 1 nota o silencio"},
        {U"t:b=900:c", "Tono RTTTL «t», 250 ppm, 1 nota o silencio"},
        {U":d=4:", "Tono RTTTL sin nombre, 63 ppm, 0 notas y silencios"},
        {U"1 2 3 0", "Código de teclas, 4 notas y silencios"},
        {U"", "Código de teclas, 0 notas y silencios"},
        {U"8e2 8#f2 4.g2 16-", "Notación del compositor, 4 notas y silencios"},
        {U"8e2", "Notación del compositor, 1 nota o silencio"},
    };
    for (const Case& c : cases) EXPECT_EQ(Summary(ReadRingtone(c.text)), c.summary);

    // A long name is cut: the line stays readable and the window showing it stays narrow.
    const std::u32string longName = std::u32string(300, U'x') + U":d=4,o=5,b=125:c";
    EXPECT_EQ(Summary(ReadRingtone(longName)),
              "Tono RTTTL «" + std::string(40, 'x') + "…», 125 ppm, 1 nota o silencio");
}

}  // namespace
}  // namespace tecloria::ringtone
