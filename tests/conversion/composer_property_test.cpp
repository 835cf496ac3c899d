#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "composer_model.h"
#include "conversion_test_support.h"

namespace tecloria {
namespace {

using ::tecloria::testing::ComposedSymbol;
using ::tecloria::testing::Keys;
using ::tecloria::testing::ReplayKeys;
using ::tecloria::testing::SymbolsOfMelody;

// The model itself first: a wrong model would let wrong keys through.

struct ReplayCase {
    std::u32string keys;
    std::u32string_view melody;  // what the composer holds afterwards
};

TEST(ComposerModel, ReplaysKeys) {
    const ReplayCase cases[] = {
        {U"", U""},
        {U"1 ", U"4c1"},
        {U"(2) ", U"4.d1"},
        {U"0 ", U"4-"},
        {Keys("1 2 3 4 5 6 7"), U"4c1 4d1 4e1 4f1 4g1 4a1 4b1"},
        // 8 and 9 change the symbol just added; after a note they also change the duration the
        // next symbol starts from, after a rest they do not.
        {Keys("1 8 8 0 9 2"), U"16c1 8- 16d1"},
        {Keys("0 8 1"), U"8- 4c1"},
        {Keys("1 2 8"), U"4c1 8d1"},
        {Keys("1 9 9 8 8 8 8 8"), U"32c1"},
        // * moves the note just added and sets the octave of the next one.
        {Keys("1 * 2"), U"4c2 4d2"},
        {Keys("1 * * * 2"), U"4c1 4d1"},
        {Keys("1 * 0 2"), U"4c2 4- 4d2"},
        // Dot and sharp do not carry over.
        {Keys("1 # 2"), U"4#c1 4d1"},
        {Keys("(1) 2"), U"4.c1 4d1"},
        {Keys("7 # * 8"), U"8#b2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        EXPECT_EQ(ReplayKeys(c.keys), SymbolsOfMelody(c.melody));
    }
}

TEST(ComposerModel, RejectsWhatIsNoKeyPressOrHasNothingToActOn) {
    const std::u32string_view cases[] = {
        U"8 ",         U"9 ",       U"* ",  U"# ",    U"0 * ",   U"0 # ", U"1 # # ",  U"1 9 9 9 ",
        U"1 8 8 8 8 ", U"0 9 9 9 ", U"1",   U"1  ",   U" ",      U"x ",   U"(0) ",    U"(8) ",
        U"(*) ",       U"(1 ",      U"(1)", U"(12) ", U"1 \r\n", U"10 ",  U"\u0661 ",
    };
    for (const auto keys : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(keys)));
        EXPECT_THROW(ReplayKeys(keys), std::invalid_argument);
    }
}

TEST(ComposerModel, ReadsMelodies) {
    EXPECT_EQ(SymbolsOfMelody(U"8.#f2"),
              (std::vector<ComposedSymbol>{{false, U'f', 2, 8, true, true}}));
    EXPECT_EQ(SymbolsOfMelody(U"32-"), (std::vector<ComposedSymbol>{{true, 0, 0, 32}}));
    EXPECT_EQ(SymbolsOfMelody(U"16#c3 1.a1"),
              (std::vector<ComposedSymbol>{{false, U'c', 3, 16, false, true},
                                           {false, U'a', 1, 1, true, false}}));
    EXPECT_EQ(SymbolsOfMelody(U"  4c1 \r\n 16-\r\n").size(), 2u);
    EXPECT_EQ(SymbolsOfMelody(U"\r\n4c1\r\n 4d1 \r\n\r\n4e1").size(), 3u);
    EXPECT_EQ(SymbolsOfMelody(U" \r\n "), std::vector<ComposedSymbol>{});
    EXPECT_EQ(::testing::PrintToString(SymbolsOfMelody(U"16.#f2 8-")), "{ 16.#f2, 8- }");

    const std::u32string_view bad[] = {
        U"8h1",  U"8C1",  U"8c4",          U"8c0",        U"3c1",     U"12c1",  U"64c1",
        U"8.-",  U"16.-", U"8#.c1",        U"8c1\r\n8d1", U"8c1\n",   U"8c1\r", U"8c1\t",
        U"c1",   U"8c",   U"8c1x",         U"8..c1",      U"16.#f2x", U"-",     U"4--",
        U"+8c1", U"08c1", U"8c1\u00a08d1", U"\r",         U"\n",      U"8#c1#",
    };
    for (const auto melody : bad) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(melody)));
        EXPECT_THROW(SymbolsOfMelody(melody), std::invalid_argument);
    }
}

// Well-formed melodies of every shape, duration, octave, with rests, dots and sharps, spread over
// lines. The phone, given the converter's keys, must hold exactly the melody's notes and rests.

class MelodyGenerator {
public:
    explicit MelodyGenerator(unsigned seed) : rng_(seed) {}

    std::u32string Melody() {
        const std::size_t tokens = Pick(20) == 0 ? Pick(300) : Pick(30);
        std::u32string melody(Pick(kEnds));
        for (std::size_t i = 0; i < tokens; ++i) {
            if (i > 0) melody += Pick(kBetween);
            melody += Token();
        }
        melody += Pick(kEnds);
        return melody;
    }

private:
    static constexpr std::u32string_view kDurations[] = {U"1", U"2", U"4", U"8", U"16", U"32"};
    static constexpr std::u32string_view kBetween[] = {
        U" ",      U" ",        U" ",         U"  ",    U"   ",         U" \r\n",     U" \r\n",
        U" \r\n ", U"  \r\n  ", U" \r\n\r\n", U"\r\n ", U" \r\n \r\n ", U"\r\n \r\n",
    };
    static constexpr std::u32string_view kEnds[] = {U"",     U"",      U" ",     U"   ",
                                                    U"\r\n", U" \r\n", U"\r\n ", U" \r\n\r\n"};

    std::size_t Pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }
    template <std::size_t N>
    std::u32string_view Pick(const std::u32string_view (&choices)[N]) {
        return choices[Pick(N)];
    }

    std::u32string Token() {
        std::u32string token(Pick(kDurations));
        switch (Pick(5)) {
            case 0:  // D -
                return token + U"-";
            case 1:  // D N O
                break;
            case 2:  // D # N O
                token += U"#";
                break;
            case 3:  // D . N O
                token += U".";
                break;
            case 4:  // D . # N O
                token += U".#";
                break;
        }
        token.push_back(U"abcdefg"[Pick(7)]);
        token.push_back(U"123"[Pick(3)]);
        return token;
    }

    std::mt19937 rng_;
};

TEST(ComposerProperty, ReplayedKeysGiveBackTheMelody) {
    for (const unsigned seed : {1u, 2u, 3u, 20240601u, 4242u}) {
        MelodyGenerator generator(seed);
        for (int n = 0; n < 1000; ++n) {
            const std::u32string melody = generator.Melody();
            const ConversionResult result = ConvertMelody(melody);
            ASSERT_FALSE(result.failed) << "melody " << ::testing::PrintToString(melody);
            std::vector<ComposedSymbol> replayed;
            try {
                replayed = ReplayKeys(result.keys);
            } catch (const std::invalid_argument& e) {
                FAIL() << e.what() << " in keys " << ::testing::PrintToString(result.keys)
                       << " of melody " << ::testing::PrintToString(melody);
            }
            ASSERT_EQ(replayed, SymbolsOfMelody(melody))
                << "melody " << ::testing::PrintToString(melody) << "\nkeys "
                << ::testing::PrintToString(result.keys);
        }
    }
}

}  // namespace
}  // namespace tecloria
