// The composer: what key presses enter, and the pitch and length of what they entered.

#include <composer/composer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "conversion_test_support.h"
#include "melody_symbols.h"

namespace tecloria::composer {
namespace {

using ::tecloria::testing::Keys;
using ::tecloria::testing::SymbolsOfMelody;

// One replay on a fresh composer: the presses, and the melody in notation that they must leave.
struct ReplayCase {
    std::u32string keys;
    std::u32string_view melody;  // what the composer holds afterwards
};

// In the replay text a space follows each press, and parentheses mark a long press, which dots a
// note. A fresh composer starts from a quarter in octave 1. In "1 8 8 0 9 2" the note shrinks from
// 4 to 16, the rest starts at 16 and 9 makes it 8, yet the next note is again a 16. Three presses
// of * lead through octaves 2 and 3 back to 1.
TEST(ReplayKeys, EntersWhatTheKeysSay) {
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

// Keys replayed in pieces on one composer carry its state over: 8 and * act on the symbol of the
// piece before, and the current duration and octave go on.
TEST(ReplayKeys, OnAComposerGoesOnFromWhereItStands) {
    // The first piece leaves 8c2, the second turns it into 16#c2, and the third adds a rest and a
    // note that take over the 16, the note also octave 2.
    Composer composer;
    ReplayKeys(composer, Keys("1 8 *"));
    ReplayKeys(composer, Keys("8 #"));
    ReplayKeys(composer, Keys("0 2"));
    EXPECT_EQ(composer.symbols(), SymbolsOfMelody(U"16#c2 16- 16d2"));
    // A rest cannot be made sharp. This comes last because a replay that throws may already have
    // entered its earlier keys, and the melody is compared before it.
    EXPECT_THROW(ReplayKeys(composer, Keys("0 #")), std::invalid_argument);
}

// The cases cover commands with no symbol before them, * and # after a rest, a second sharp, steps
// past 1/32 or a whole, wrong spacing, and parentheses that are unclosed, hold two keys or enclose
// a key with no long press. U+0661 is a digit one in another script: only the plain digit counts
// as a key.
TEST(ReplayKeys, RejectsWhatIsNoKeyPressOrHasNothingToActOn) {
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

// Other tests build their expected values with this parser, so here its results are compared with
// symbols written out by hand. The fields run: rest, letter, octave, duration, dotted, sharp.
TEST(SymbolsOfMelody, ReadsWellFormedMelodiesOnly) {
    EXPECT_EQ(SymbolsOfMelody(U"8.#f2"), (std::vector<Symbol>{{false, U'f', 2, 8, true, true}}));
    // A rest has letter and octave 0; equality compares these too, so the parser must leave them
    // so.
    EXPECT_EQ(SymbolsOfMelody(U"32-"), (std::vector<Symbol>{{true, 0, 0, 32}}));
    EXPECT_EQ(
        SymbolsOfMelody(U"16#c3 1.a1"),
        (std::vector<Symbol>{{false, U'c', 3, 16, false, true}, {false, U'a', 1, 1, true, false}}));
    // Line breaks may surround symbols, but two symbols still need a space between them:
    // "8c1\r\n8d1" is among the bad ones below.
    EXPECT_EQ(SymbolsOfMelody(U"  4c1 \r\n 16-\r\n").size(), 2u);
    EXPECT_EQ(SymbolsOfMelody(U"\r\n4c1\r\n 4d1 \r\n\r\n4e1").size(), 3u);
    EXPECT_EQ(SymbolsOfMelody(U" \r\n "), std::vector<Symbol>{});
    // Failure messages show symbols in notation, not as raw bytes.
    EXPECT_EQ(::testing::PrintToString(SymbolsOfMelody(U"16.#f2 8-")), "{ 16.#f2, 8- }");

    // Each text breaks one rule or more: an unknown letter or capital, an octave outside 1 to 3, a
    // duration the composer lacks, a dotted rest, a sharp before the dot, a missing part, trailing
    // characters, or a separator other than spaces and whole \r\n pairs.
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

// A key pressed in a given state and the answer it must get.
struct PressCase {
    std::string_view before;  // keys pressed first (all entered)
    char32_t key;
    bool longPress;
    PressResult result;
};

// The limits are reached from a quarter: three presses of 8 lead to 1/32 and two of 9 to a whole,
// so one more is refused. A long press of 0 or # finds nothing to act on, even where a short one
// would be entered.
TEST(Composer, PressSaysWhatAKeyDid) {
    const PressCase cases[] = {
        {"", U'1', false, PressResult::Entered},
        {"", U'0', false, PressResult::Entered},
        {"", U'8', false, PressResult::NothingToActOn},
        {"", U'9', false, PressResult::NothingToActOn},
        {"", U'*', false, PressResult::NothingToActOn},
        {"", U'#', false, PressResult::NothingToActOn},
        {"0", U'*', false, PressResult::NothingToActOn},
        {"0", U'#', false, PressResult::NothingToActOn},
        {"0", U'0', true, PressResult::NothingToActOn},
        {"1", U'#', true, PressResult::NothingToActOn},
        {"1 #", U'#', false, PressResult::AlreadySharp},
        {"1 8 8 8", U'8', false, PressResult::NoShorter},
        {"1 9 9", U'9', false, PressResult::NoLonger},
        {"0 8 8 8", U'8', false, PressResult::NoShorter},
        {"1", U'x', false, PressResult::NotAKey},
        {"1", U'(', false, PressResult::NotAKey},
        {"1", U' ', false, PressResult::NotAKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " then " + std::to_string(c.key));
        Composer composer;
        for (const char key : c.before) {
            // The spaces only make the table readable; pressed, they would answer NotAKey.
            if (key == ' ') continue;
            // Stops the test when a preparing key is refused, since the answer checked below would
            // then belong to another state.
            ASSERT_EQ(composer.Press(static_cast<char32_t>(key)), PressResult::Entered);
        }
        const std::vector<Symbol> before = composer.symbols();
        EXPECT_EQ(composer.Press(c.key, c.longPress), c.result);
        // A refused key must leave the melody exactly as it was.
        if (c.result != PressResult::Entered) {
            EXPECT_EQ(composer.symbols(), before);
        }
    }
}

TEST(Composer, KeepsTheCurrentDurationAndOctaveOfTheLastNote) {
    Composer composer;
    // Gives 4c1, 8c1, 8c2, then a rest that starts at 8 and is shortened to 16.
    for (const char32_t key : std::u32string_view(U"18*08")) composer.Press(key);
    EXPECT_EQ(composer.currentDuration(), 8);  // the rest's 8 changed only the rest
    EXPECT_EQ(composer.currentOctave(), 2);
    EXPECT_EQ(composer.symbols(), SymbolsOfMelody(U"8c2 16-"));
}

struct PitchCase {
    std::u32string_view note;
    double hertz;
};

// Octave 1 starts at C5, and a semitone multiplies the frequency by 2^(1/12): a1 lies nine
// semitones up, 523.251 x 2^(9/12) = 880.
TEST(FrequencyOf, EqualTemperamentFromC5) {
    const PitchCase cases[] = {
        {U"4c1", 523.251},
        {U"4a1", 880.0},
        {U"4#a1", 932.328},
        {U"4c2", 1046.502},
        {U"4#f2", 1479.978},
        {U"4a2", 1760.0},
        {U"4b3", 3951.066},
        {U"4#c3", 2217.461},
        // No sharp e or b on the composer: they sound plain.
        {U"4#e1", 659.255},
        {U"4e1", 659.255},
        {U"8.#b2", 1975.533},
        {U"4b2", 1975.533},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToNotation(SymbolsOfMelody(c.note).at(0)));
        // The table is rounded to three decimals, hence the tolerance.
        EXPECT_NEAR(FrequencyOf(SymbolsOfMelody(c.note).at(0)), c.hertz, 0.001);
    }
    EXPECT_EQ(FrequencyOf(SymbolsOfMelody(U"4-").at(0)), 0.0);
}

struct LengthCase {
    std::u32string_view symbol;
    int tempo;
    double seconds;
};

// A symbol lasts 240 / (tempo x duration) seconds, half as much again with a dot: 16.#f2 at 40 is
// 240 / 640 = 0.375, dotted 0.5625.
TEST(SecondsOf, QuarterIsOneBeat) {
    const LengthCase cases[] = {
        {U"4c1", 60, 1.0},    {U"4c1", 125, 0.48}, {U"1c1", 125, 1.92},     {U"32c1", 125, 0.06},
        {U"4.c1", 125, 0.72}, {U"8-", 100, 0.3},   {U"16.#f2", 40, 0.5625}, {U"2-", 250, 0.48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToNotation(SymbolsOfMelody(c.symbol).at(0)));
        EXPECT_DOUBLE_EQ(SecondsOf(SymbolsOfMelody(c.symbol).at(0), c.tempo), c.seconds);
    }
}

// Parsing and writing back must return the same text, the empty melody included. The parser
// accepts extra blanks, so comparing texts is what proves the single spaces.
TEST(NotationOf, OneLineOfTokensSeparatedBySingleSpaces) {
    for (const std::u32string_view notation :
         {U"", U"4c1", U"8e2 8#f2 4.g2 16- 32.#a3 1b1 2- 16.c2"}) {
        EXPECT_EQ(NotationOf(SymbolsOfMelody(notation)), notation);
    }
}

TEST(ToNotation, EverySymbolAndBrokenOnesPlainly) {
    EXPECT_EQ(ToNotation(SymbolsOfMelody(U"16.#f2").at(0)), "16.#f2");
    EXPECT_EQ(ToNotation(SymbolsOfMelody(U"32-").at(0)), "32-");
    // Built by hand because the parser refuses such values; printing must still show them instead
    // of failing.
    Symbol broken;
    broken.letter = U'x';
    broken.octave = 12;
    broken.duration = 64;
    // The unknown letter appears as its code in decimal, 120 for x.
    EXPECT_EQ(ToNotation(broken), "64<U+120>12");
    EXPECT_EQ(NotationOf({SymbolsOfMelody(U"4c1").at(0), broken}), U"4c1 64<U+120>12");
}

// A tie goes to the slower tempo: 45 lies midway between 40 and 50 and gives 40. 112 is 12 from
// 100 and 13 from 125, so it gives 100, and 113 gives 125. Values beyond either end take the
// nearest end, 40 or 250.
TEST(NearestTempo, PicksTheClosestComposerTempo) {
    const std::pair<int, int> cases[] = {{0, 40},    {40, 40},   {45, 40},    {46, 50},
                                         {63, 63},   {112, 100}, {113, 125},  {125, 125},
                                         {140, 125}, {180, 160}, {1000, 250}, {-5, 40}};
    for (const auto& [bpm, tempo] : cases) EXPECT_EQ(NearestTempo(bpm), tempo) << bpm;
}

}  // namespace
// Every note of an octave up from c, spelled as the composer writes it, and back.
TEST(Spelling, TheComposersSharpsAreThoseOfCDFGAndA) {
    const std::string_view written[] = {"c",  "#c", "d",  "#d", "e",  "f",
                                        "#f", "g",  "#g", "a",  "#a", "b"};
    // Three octaves, one of them below zero, show that the spelling depends on the place within
    // the octave alone.
    for (int semitone = -12; semitone < 24; ++semitone) {
        const Spelling spelling = SpellingOf(semitone);
        const std::string text =
            std::string(spelling.sharp ? "#" : "") + static_cast<char>(spelling.letter);
        // The remainder of a negative number is negative in C++, so 12 is added: -1 becomes 11, a
        // b.
        EXPECT_EQ(text, written[((semitone % 12) + 12) % 12]) << semitone;
        // The way back: #f is 5 for the letter plus 1 for the sharp, 6.
        EXPECT_EQ(SemitoneOf(spelling.letter) + (spelling.sharp ? 1 : 0),
                  ((semitone % 12) + 12) % 12);
    }
    // -1 marks what is no note letter; capitals are not accepted either.
    EXPECT_EQ(SemitoneOf(U'h'), -1);
    EXPECT_EQ(SemitoneOf(U'C'), -1);
}

}  // namespace tecloria::composer
