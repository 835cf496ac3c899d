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
    };
    for (const Case& c : cases) {
        const Reading reading = ReadRingtone(c.text);
        EXPECT_EQ(reading.format, c.format) << ::testing::PrintToString(std::u32string(c.text));
        EXPECT_EQ(reading.notation, c.notation);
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
    };
    for (const Case& c : cases) EXPECT_EQ(Summary(ReadRingtone(c.text)), c.summary);
}

}  // namespace
}  // namespace tecloria::ringtone
