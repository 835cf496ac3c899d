// Round trips over random well-formed melodies, the demo melodies' own keys, and random texts
// that are mostly broken.

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>
#include <ringtone/ringtone.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "melody_generator.h"
#include "melody_symbols.h"
#include "reading_expectations.h"

namespace tecloria::ringtone {
namespace {

using ::tecloria::composer::Symbol;
using ::tecloria::testing::MelodyGenerator;
using ::tecloria::testing::RemarksPointInside;
using ::tecloria::testing::SymbolsOfMelody;

constexpr unsigned kSeeds[] = {1u, 2u, 3u, 20240601u, 4242u};

// A generated melody may be longer than the 50 symbols the phone holds, or empty; nothing else
// deserves a remark.
bool OnlyUnavoidableRemarks(const Reading& reading) {
    const std::string_view expected =
        reading.symbols.empty() ? "no tiene notas" : "guarda 50 notas y silencios";
    for (const Remark& remark : reading.remarks) {
        if (remark.text.find(expected) == std::string::npos) return false;
    }
    return reading.remarks.size() <= 1;
}

// The same keys as collections print them: without the spaces, or with commas between.
std::u32string Squeezed(std::u32string_view keys, std::u32string_view between) {
    std::u32string out;
    for (const char32_t c : keys) {
        if (c == U' ') {
            out += between;
        } else {
            out += c;
        }
    }
    return out;
}

TEST(RingtoneProperty, ConvertedKeysReadBackToTheMelody) {
    for (const unsigned seed : kSeeds) {
        MelodyGenerator generator(seed);
        for (int n = 0; n < 500; ++n) {
            const std::u32string melody = generator.Melody();
            const std::vector<Symbol> symbols = SymbolsOfMelody(melody);
            const conversion::ConversionResult converted = conversion::ConvertMelody(melody);
            ASSERT_FALSE(converted.failed);
            for (const std::u32string& keys :
                 {converted.keys, Squeezed(converted.keys, U""), Squeezed(converted.keys, U",")}) {
                const Reading reading = ReadKeyCode(keys);
                ASSERT_EQ(reading.symbols, symbols) << ::testing::PrintToString(keys);
                ASSERT_EQ(reading.notation, composer::NotationOf(symbols));
                ASSERT_TRUE(OnlyUnavoidableRemarks(reading)) << ::testing::PrintToString(keys);
            }
        }
    }
}

TEST(RingtoneProperty, WrittenRtttlReadsBackToTheMelodyAndTempo) {
    for (const unsigned seed : kSeeds) {
        MelodyGenerator generator(seed);
        for (int n = 0; n < 500; ++n) {
            const std::vector<Symbol> symbols = SymbolsOfMelody(generator.Melody());
            const int tempo = composer::kTempos[generator.Pick(composer::kTempos.size())];
            const std::u32string rtttl = WriteRtttl(symbols, U"Tecloria", tempo);
            const Reading reading = ReadRtttl(rtttl);
            // The phone plays a sharp e or b as the plain note, and that is what is written.
            std::vector<Symbol> heard = symbols;
            for (Symbol& symbol : heard) {
                if (symbol.letter == U'e' || symbol.letter == U'b') symbol.sharp = false;
            }
            ASSERT_EQ(reading.symbols, heard) << ::testing::PrintToString(rtttl);
            ASSERT_EQ(reading.tempo, tempo);
            ASSERT_EQ(reading.beatsPerMinute, tempo);
            ASSERT_EQ(reading.name, U"Tecloria");
            ASSERT_TRUE(OnlyUnavoidableRemarks(reading)) << ::testing::PrintToString(rtttl);
        }
    }
}

// Texts drawn from the characters both readers care about, and a few they do not: never a
// crash, and every remark points inside the text.
TEST(RingtoneProperty, AnyTextGivesRemarksInsideIt) {
    constexpr std::u32string_view kAlphabet =
        U"0123456789*#()cdefgabhpCP.:,=dob \r\n\tñx\U0001F3B5";
    std::mt19937 rng(7);
    for (int n = 0; n < 3000; ++n) {
        std::u32string text(std::uniform_int_distribution<std::size_t>(0, 60)(rng), U' ');
        for (char32_t& c : text) {
            c = kAlphabet[std::uniform_int_distribution<std::size_t>(0, kAlphabet.size() - 1)(rng)];
        }
        for (const Reading& reading :
             {ReadRtttl(text), ReadKeyCode(text), ReadNotation(text), ReadRingtone(text)}) {
            ASSERT_TRUE(RemarksPointInside(reading, text)) << ::testing::PrintToString(text);
            ASSERT_EQ(reading.notation, composer::NotationOf(reading.symbols));
            ASSERT_TRUE(::tecloria::testing::WrittenBesideTheSymbols(reading))
                << ::testing::PrintToString(text);
        }
    }
}

}  // namespace
}  // namespace tecloria::ringtone
