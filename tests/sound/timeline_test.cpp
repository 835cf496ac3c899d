// Where the symbols of a melody lie in samples: exact boundaries that add up to the melody's
// length, and a cursor that finds the symbol of any sample.

#include <composer/composer.h>
#include <gtest/gtest.h>
#include <sound/timeline.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "melody_symbols.h"

namespace tecloria::sound {
namespace {

using composer::Symbol;
using ::tecloria::testing::SymbolsOfMelody;

TEST(TicksOf, WholeIsSixtyFourAndADotAddsHalf) {
    const struct {
        std::u32string_view symbol;
        std::uint32_t ticks;
    } cases[] = {
        {U"1c1", 64}, {U"1.c1", 96}, {U"2-", 32},    {U"4d2", 16}, {U"4.d2", 24},
        {U"8#f3", 8}, {U"16-", 4},   {U"16.#a1", 6}, {U"32b3", 2}, {U"32.c1", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(c.symbol)));
        EXPECT_EQ(TicksOf(SymbolsOfMelody(c.symbol).at(0)), c.ticks);
    }
    for (const int duration : {0, 3, 64, -4}) {
        Symbol symbol;
        symbol.duration = duration;
        EXPECT_THROW(TicksOf(symbol), std::invalid_argument) << duration;
    }
}

TEST(SampleAtTick, RoundsTheExactTimeHalvesUp) {
    const struct {
        std::uint64_t ticks;
        int tempo;
        int rate;
        std::uint64_t sample;
    } cases[] = {
        {0, 125, 48000, 0},
        {16, 125, 48000, 23040},  // a quarter at 125: 0.48 s
        {2, 250, 48000, 1440},    // a 1/32 at 250: 30 ms
        {1, 63, 48000, 2857},     // 2857.14...
        {3, 63, 48000, 8571},     // 8571.43...
        {5, 63, 48000, 14286},    // 14285.71...
        {4, 40, 44100, 16538},    // exactly 16537.5: the half goes up
        {96, 40, 48000, 432000},  // a dotted whole at 40: 9 s
        {64, 1, 1, 240},          // a whole at 1 beat per minute lasts four minutes
        {32767ull * 96, 40, 384000, 32767ull * 96 * 36000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ticks << " ticks at " << c.tempo << ", " << c.rate);
        EXPECT_EQ(SampleAtTick(c.ticks, c.tempo, c.rate), c.sample);
    }
}

TEST(CheckTiming, WantsAPositiveTempoAndRate) {
    EXPECT_NO_THROW(CheckTiming(125, 48000));
    EXPECT_THROW(CheckTiming(0, 48000), std::invalid_argument);
    EXPECT_THROW(CheckTiming(-125, 48000), std::invalid_argument);
    EXPECT_THROW(CheckTiming(125, 0), std::invalid_argument);
    const std::vector<Symbol> none;
    EXPECT_THROW(SymbolCursor(none, 125, -1), std::invalid_argument);
}

// Every symbol's length is less than a sample off of its length in seconds, and the symbols follow
// each other without gaps or overlaps up to the melody's length.
TEST(SymbolCursor, SymbolsTileTheMelodyExactly) {
    const std::u32string_view melody =
        U"32c1 32.d1 16- 8#f2 4.e2 16.#a3 2- 1b3 1.g1 32- 4c2 8.#c3 16e1";
    const std::vector<Symbol> symbols = SymbolsOfMelody(melody);
    for (const int tempo : composer::kTempos) {
        for (const int rate : {8000, 22050, 44100, 48000, 96000}) {
            SCOPED_TRACE(::testing::Message() << tempo << " ppm, " << rate << " Hz");
            SymbolCursor cursor(symbols, tempo, rate);
            double seconds = 0;
            std::uint64_t expectedBegin = 0;
            for (std::size_t i = 0; i < symbols.size(); ++i, cursor.Next()) {
                ASSERT_EQ(cursor.index(), i);
                EXPECT_EQ(cursor.begin(), expectedBegin);
                const double exact = composer::SecondsOf(symbols[i], tempo) * rate;
                EXPECT_LT(std::abs(static_cast<double>(cursor.end() - cursor.begin()) - exact),
                          1.0);
                expectedBegin = cursor.end();
                seconds += composer::SecondsOf(symbols[i], tempo);
            }
            EXPECT_TRUE(cursor.atEnd());
            EXPECT_EQ(cursor.begin(), expectedBegin);
            EXPECT_EQ(cursor.end(), expectedBegin);
            EXPECT_NEAR(static_cast<double>(expectedBegin), seconds * rate, 0.5 + 1e-6);
        }
    }
}

TEST(SymbolCursor, SeekFindsTheSymbolOfASampleEitherWay) {
    // At 125 ppm and 48 kHz: 4c1 [0, 23040), 8- [23040, 34560), 2d1 [34560, 80640).
    const std::vector<Symbol> symbols = SymbolsOfMelody(U"4c1 8- 2d1");
    SymbolCursor cursor(symbols, 125, 48000);
    const struct {
        std::uint64_t sample;
        std::size_t index;
    } seeks[] = {
        {0, 0},       {23039, 0}, {23040, 1}, {34559, 1}, {80639, 2}, {80640, 3},
        {1000000, 3}, {34560, 2}, {5, 0},     {34560, 2}, {23040, 1}, {0, 0},
    };
    for (const auto& s : seeks) {
        EXPECT_EQ(cursor.Seek(s.sample), s.index) << s.sample;
        EXPECT_EQ(cursor.index(), s.index);
        if (!cursor.atEnd()) {
            EXPECT_LE(cursor.begin(), s.sample);
            EXPECT_LT(s.sample, cursor.end());
        }
    }
    cursor.Previous();  // at the first already
    EXPECT_EQ(cursor.index(), 0u);
    cursor.Seek(80640);
    cursor.Next();  // at the end already
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_EQ(cursor.begin(), 80640u);
}

TEST(SymbolCursor, AnEmptyMelodyIsAtItsEnd) {
    const std::vector<Symbol> none;
    SymbolCursor cursor(none, 125, 48000);
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_EQ(cursor.Seek(0), 0u);
    EXPECT_EQ(cursor.end(), 0u);
}

}  // namespace
}  // namespace tecloria::sound
