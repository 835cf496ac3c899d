// Fitting a tune to the phone: transposing it, placing what lies outside, the best transposition,
// the key presses counted without converting, and the part the phone keeps.

#include <fitting/fit.h>

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "melody_generator.h"
#include "melody_symbols.h"

namespace tecloria::fitting {
namespace {

using composer::Symbol;

// A tune as written, in the notation but with any octave ("8c4", "4.#f0", "2g-1"); rests "8-".
std::vector<Symbol> Written(std::string_view text) {
    std::vector<Symbol> symbols;
    std::size_t i = 0;
    auto number = [&](std::size_t& at) {
        const bool negative = at < text.size() && text[at] == '-';
        if (negative) ++at;
        if (at >= text.size() || text[at] < '0' || text[at] > '9')
            throw std::invalid_argument("no number");
        int value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + (text[at++] - '0');
        }
        return negative ? -value : value;
    };
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        Symbol symbol;
        symbol.duration = number(i);
        if (i < text.size() && text[i] == '-') {
            symbol.rest = true;
            ++i;
        } else {
            if (i < text.size() && text[i] == '.') symbol.dotted = ++i > 0;
            if (i < text.size() && text[i] == '#') symbol.sharp = ++i > 0;
            if (i >= text.size()) throw std::invalid_argument("no letter");
            symbol.letter = static_cast<char32_t>(text[i++]);
            symbol.octave = number(i);
        }
        symbols.push_back(symbol);
    }
    return symbols;
}

std::u32string Notation(const std::vector<Symbol>& symbols) {
    return composer::NotationOf(symbols);
}

// The presses of a key sequence as the converter writes it: every key, a long press as one.
std::size_t PressesOf(std::u32string_view keys) {
    return static_cast<std::size_t>(std::count_if(
        keys.begin(), keys.end(), [](char32_t c) { return c != U' ' && c != U'(' && c != U')'; }));
}

// The presses the converter writes for the symbols' notation.
std::size_t ConvertedPresses(const std::vector<Symbol>& symbols) {
    const conversion::ConversionResult result =
        conversion::ConvertMelody(composer::NotationOf(symbols));
    EXPECT_FALSE(result.failed) << ::testing::PrintToString(composer::NotationOf(symbols));
    return PressesOf(result.keys);
}

// The best transposition by the rules, the slow way: every shift fitted, its notation converted
// and its keys counted.
int ReferenceBest(const std::vector<Symbol>& written) {
    int best = 0;
    std::size_t bestOutside = std::numeric_limits<std::size_t>::max();
    std::size_t bestPresses = 0;
    for (int shift = kLowestShift; shift <= kHighestShift; ++shift) {
        const Fitted fitted = Fit(written, shift);
        const std::size_t presses = ConvertedPresses(fitted.symbols);
        const bool better =
            fitted.placed < bestOutside ||
            (fitted.placed == bestOutside &&
             (presses < bestPresses ||
              (presses == bestPresses && (std::abs(shift) < std::abs(best) ||
                                          (std::abs(shift) == std::abs(best) && shift > best)))));
        if (better) {
            best = shift;
            bestOutside = fitted.placed;
            bestPresses = presses;
        }
    }
    return best;
}

// The default transposition by its rules, the slow way: every shift fitted and its notes placed
// counted; a whole number of octaves before any other shift, then the smaller, then the upward.
int ReferenceDefault(const std::vector<Symbol>& written) {
    auto rank = [&](int shift) {
        return std::tuple(Fit(written, shift).placed, shift % 12 != 0, std::abs(shift), -shift);
    };
    int best = 0;
    for (int shift = kLowestShift; shift <= kHighestShift; ++shift) {
        if (rank(shift) < rank(best)) best = shift;
    }
    return best;
}

// A generated melody's symbols with each note moved by whole octaves, as a tune written beyond
// the phone's three (octaves -1 to 5).
std::vector<Symbol> SpreadOut(std::vector<Symbol> symbols, std::mt19937& rng) {
    std::uniform_int_distribution<int> spread(-2, 2);
    const int whole = spread(rng);
    for (Symbol& symbol : symbols) {
        if (!symbol.rest) symbol.octave += whole + (rng() % 4 == 0 ? spread(rng) : 0);
    }
    return symbols;
}

TEST(Transposed, MovesEveryNoteAndSpellsItAsTheComposerDoes) {
    struct Case {
        std::string_view written;
        int semitones;
        std::u32string_view notation;
    };
    const Case cases[] = {
        {"8e2 8#f2 4.g2 16-", 0, U"8e2 8#f2 4.g2 16-"},
        {"8e2 8#f2 4.g2 16-", 1, U"8f2 8g2 4.#g2 16-"},
        {"8e2 8#f2 4.g2 16-", -1, U"8#d2 8f2 4.#f2 16-"},
        // Across the octave's edge, both ways.
        {"8b1 4c2", 1, U"8c2 4#c2"},
        {"8c2 4#c2", -1, U"8b1 4c2"},
        {"8c1", 24, U"8c3"},
        {"8b3", -24, U"8b1"},
        // Sharps only on c d f g a: a moved note that lands on e# or b# is f or c.
        {"8#d1 8#a1", 1, U"8e1 8b1"},
        {"8e1 8b1", 1, U"8f1 8c2"},
        // The phone plays a sharp e or b as the plain note: that is the note that moves.
        {"8#e2 8#b1", 0, U"8e2 8b1"},
        {"8#e2 8#b1", 1, U"8f2 8c2"},
        // Rests, lengths and dots stay.
        {"16.#a1 2- 32g3 1.c2 32-", 2, U"16.c2 2- 32a3 1.d2 32-"},
        // A tune written above the phone comes down into it.
        {"8c4 8e4 4.g4", -12, U"8c3 8e3 4.g3"},
        {"8a0 8c1", 12, U"8a1 8c2"},
        {"", 5, U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.written) + " by " + std::to_string(c.semitones));
        const Fitted fitted = Fit(Written(c.written), c.semitones);
        EXPECT_EQ(Notation(fitted.symbols), c.notation);
        EXPECT_EQ(fitted.placed, 0u);
        EXPECT_TRUE(fitted.remarks.empty());
        EXPECT_EQ(Transposed(Written(c.written), c.semitones), fitted.symbols);
    }
}

TEST(Fit, PlacesWhatStillLiesOutsideInTheNearestOctaveWithARemark) {
    struct Case {
        std::string_view written;
        int semitones;
        std::u32string_view notation;
        std::vector<Remark> remarks;
    };
    const Case cases[] = {
        {"8c4 4- 8e2 4.#f4",
         0,
         U"8c3 4- 8e2 4.#f3",
         {{0, "Nota 1 (8c4): el teléfono no tiene la octava 4; se toca en la 3 (8c3)"},
          {3, "Nota 4 (4.#f4): el teléfono no tiene la octava 4; se toca en la 3 (4.#f3)"}}},
        // Moved out by the shift itself.
        {"8b3 8c1",
         1,
         U"8c3 8#c1",
         {{0, "Nota 1 (8c4): el teléfono no tiene la octava 4; se toca en la 3 (8c3)"}}},
        {"8b3 8c1",
         -1,
         U"8#a3 8b1",
         {{1, "Nota 2 (8b0): el teléfono no tiene la octava 0; se toca en la 1 (8b1)"}}},
        // Far beyond, either way: the note itself stays, only its octave is the phone's.
        {"16.#g-3 2d9",
         0,
         U"16.#g1 2d3",
         {{0, "Nota 1 (16.#g-3): el teléfono no tiene la octava -3; se toca en la 1 (16.#g1)"},
          {1, "Nota 2 (2d9): el teléfono no tiene la octava 9; se toca en la 3 (2d3)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.written) + " by " + std::to_string(c.semitones));
        const Fitted fitted = Fit(Written(c.written), c.semitones);
        EXPECT_EQ(Notation(fitted.symbols), c.notation);
        EXPECT_EQ(fitted.remarks, c.remarks);
        EXPECT_EQ(fitted.placed, c.remarks.size());
    }
}

TEST(FitFrom, TakesThePartFromTheStartAndNumbersAsTheWholeTune) {
    const std::vector<Symbol> tune = Written("8c4 8d2 4- 8e4 8f2");
    const Fitted fitted = FitFrom(tune, 0, 2);
    EXPECT_EQ(Notation(fitted.symbols), U"4- 8e3 8f2");
    EXPECT_EQ(fitted.remarks,
              (std::vector<Remark>{
                  {3, "Nota 4 (8e4): el teléfono no tiene la octava 4; se toca en la 3 (8e3)"}}));
    EXPECT_EQ(fitted.placed, 1u);
    EXPECT_EQ(Notation(FitFrom(tune, -12, 0).symbols), U"8c3 8d1 4- 8e3 8f1");
    EXPECT_TRUE(FitFrom(tune, 0, 5).symbols.empty());
    EXPECT_TRUE(FitFrom(tune, 0, 99).symbols.empty());
}

TEST(Fit, KeepsAThousandRemarksAndCountsEveryNotePlaced) {
    const std::vector<Symbol> high(2500, Written("8c5").front());
    const Fitted fitted = Fit(high, 0);
    EXPECT_EQ(fitted.placed, 2500u);
    EXPECT_EQ(fitted.remarks.size(), kMaxRemarks);
    EXPECT_EQ(fitted.remarks.back().symbol, kMaxRemarks - 1);
    EXPECT_TRUE(std::all_of(fitted.symbols.begin(), fitted.symbols.end(),
                            [](const Symbol& s) { return s.octave == 3; }));
}

TEST(BestTransposition, FewestNotesOutsideThenFewestPressesThenSmallestThenUpward) {
    struct Case {
        std::string_view written;
        int best;
    };
    const Case cases[] = {
        // Already plain in the first octave: nothing to gain.
        {"8c1 8d1 8e1 4g1", 0},
        // An octave too high, spanning all three of the phone's: only -12 brings every note in.
        {"8c2 8e3 8g4 4b4", -12},
        // A whole tune above the phone: down into octave 2 it costs one * less than into 3.
        {"8c4 8e4 8g4 4c4", -24},
        // More than three octaves: two notes stay outside whatever the shift. Of the shifts that
        // leave only two, all take the tune up to the third octave (two *), and a semitone down
        // is the smallest of those that add no sharp.
        {"4c0 4c2 4c4 4c5", -1},
        // Black keys only: a semitone either way makes them plain, and up wins the tie.
        {"8#c1 8#d1 8#f1 8#g1 8#a1", 1},
        // F sharp major, e# written as f: six down makes it c major in the first octave.
        {"8#f1 8#g1 8#a1 8b1 8#c2 8#d2 8f2 4#f2", -6},
        // Ties: of equal shifts the smaller, of two of the same size the upward one.
        {"4d1", 0},
        {"4#d1", 1},
        // A note outside counts more than any presses: only no shift keeps every note in; a
        // semitone down would leave out four presses but takes c1 below the phone.
        {"8c1 8#c2 8#d2 8#f2 8#g2 8#a2 8b3", 0},
        // Nothing to move.
        {"4- 8-", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.written));
        const std::vector<Symbol> written = Written(c.written);
        EXPECT_EQ(ReferenceBest(written), c.best) << "the table's own answer";
        EXPECT_EQ(BestTransposition(written), c.best);
    }
}

TEST(DefaultTransposition, KeepsTheKeyWherePossible) {
    struct Case {
        std::string_view written;
        int shift;
    };
    const Case cases[] = {
        // Fits as written, however many presses a change of key would save.
        {"8c1 8e3", 0},
        {"8#c1 8#d1 8#f1 8#g1 8#a1", 0},
        {"8#f1 8#g1 8#a1 8b1 8#c2 8#d2 8f2 4#f2", 0},
        // Above the phone: the smallest whole number of octaves down.
        {"8c4 8e4 8g4 4c4", -12},
        {"8c4 8c5", -24},
        // B3 to D5: one octave up leaves the lowest B outside, and a semitone more would fit the
        // tune, but two octaves fit it in its own key.
        {"4b-1 4e0 4g0 4d1", 24},
        // D0 to C#3 fits no whole number of octaves; only ten semitones up bring every note in.
        {"4d0 4#c3", 10},
        // More than three octaves: two notes stay outside at best, and of the whole octaves that
        // leave two, up goes before down.
        {"4c0 4c2 4c4 4c5", 12},
        // Nothing to move.
        {"4- 8-", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const std::vector<Symbol> written = Written(c.written);
        EXPECT_EQ(DefaultTransposition(written), c.shift);
        // Never more notes outside than the fewest any shift leaves.
        EXPECT_EQ(CostOf(written, DefaultTransposition(written)).outside,
                  CostOf(written, BestTransposition(written)).outside);
    }
}

// The presses counted from the symbols are the converter's presses of their notation, on every
// shape of melody, moved and placed; and the best transposition is the one the slow way finds.
TEST(KeyPresses, AreTheConvertersPressesOfTheNotation) {
    std::mt19937 rng(20261222);
    for (const unsigned seed : {11u, 12u, 13u}) {
        testing::MelodyGenerator generator(seed);
        for (int n = 0; n < 1000; ++n) {
            const std::u32string melody = generator.Melody();
            SCOPED_TRACE(::testing::PrintToString(melody));
            const std::vector<Symbol> symbols = testing::SymbolsOfMelody(melody);
            ASSERT_EQ(KeyPresses(symbols), PressesOf(conversion::ConvertMelody(melody).keys));

            const std::vector<Symbol> written = SpreadOut(symbols, rng);
            const int shift = std::uniform_int_distribution<int>(kLowestShift, kHighestShift)(rng);
            const Fitted fitted = Fit(written, shift);
            const std::size_t presses = ConvertedPresses(fitted.symbols);
            ASSERT_EQ(KeyPresses(fitted.symbols), presses) << "shift " << shift;
            ASSERT_EQ(CostOf(written, shift), (Cost{fitted.placed, presses})) << "shift " << shift;
            if (n % 10 == 0) {
                ASSERT_EQ(BestTransposition(written), ReferenceBest(written));
                ASSERT_EQ(DefaultTransposition(written), ReferenceDefault(written));
            }
        }
    }
}

TEST(PressesText, CountsInWords) {
    EXPECT_EQ(PressesText(112), "112 pulsaciones");
    EXPECT_EQ(PressesText(1), "1 pulsación");
    EXPECT_EQ(PressesText(0), "0 pulsaciones");
}

TEST(Kept, TheFiftyFromTheStart) {
    const std::vector<Symbol> tune(63, Written("8c1").front());
    EXPECT_EQ(Kept(tune, 0).size(), 50u);
    EXPECT_EQ(Kept(tune, 10).data(), tune.data() + 10);
    EXPECT_EQ(Kept(tune, 20).size(), 43u);
    EXPECT_TRUE(Kept(tune, 63).empty());
    EXPECT_TRUE(Kept(tune, 1000).empty());
}

TEST(FromStart, TheSymbolsFromTheChosenOneToTheEnd) {
    const std::vector<Symbol> tune = Written("8c1 8d1 4- 8e1");
    EXPECT_EQ(Notation(std::vector<Symbol>(FromStart(tune, 0).begin(), FromStart(tune, 0).end())),
              U"8c1 8d1 4- 8e1");
    const std::span<const Symbol> fromThird = FromStart(tune, 2);
    EXPECT_EQ(Notation(std::vector<Symbol>(fromThird.begin(), fromThird.end())), U"4- 8e1");
    EXPECT_TRUE(FromStart(tune, 4).empty());
    EXPECT_TRUE(FromStart(tune, 100).empty());
}

TEST(KeptText, SaysWhatThePhoneKeepsNumberedInTheWholeTune) {
    struct Case {
        std::size_t total, start;
        std::string_view text;
    };
    const Case cases[] = {
        {63, 0, "El teléfono guarda 50 de 63 notas y silencios: de la 1 a la 50"},
        {63, 5, "El teléfono guarda 50 de 63 notas y silencios: de la 6 a la 55"},
        {63, 13, "El teléfono guarda 50 de 63 notas y silencios: de la 14 a la 63"},
        {63, 20, "El teléfono guarda 43 de 63 notas y silencios: de la 21 a la 63"},
        {63, 62, "El teléfono guarda 1 de 63 notas y silencios: la 63"},
        {63, 99, "El teléfono guarda 1 de 63 notas y silencios: la 63"},
        {51, 0, "El teléfono guarda 50 de 51 notas y silencios: de la 1 a la 50"},
        {50, 0, "El teléfono guarda toda la melodía: 50 notas y silencios"},
        {12, 2, "El teléfono guarda 10 de 12 notas y silencios: de la 3 a la 12"},
        {1, 0, "El teléfono guarda toda la melodía: 1 nota o silencio"},
        {0, 0, "La melodía no tiene notas ni silencios"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeptText(c.total, c.start), c.text) << c.total << " from " << c.start;
    }
}

}  // namespace
}  // namespace tecloria::fitting
