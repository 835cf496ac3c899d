// Well-formed melodies of every shape, duration, octave, with rests, dots and sharps, spread over
// lines. The phone, given the converter's keys, must hold exactly the melody's notes and rests.

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "melody_generator.h"
#include "melody_symbols.h"

namespace tecloria {
namespace {

using ::tecloria::composer::ReplayKeys;
using ::tecloria::composer::Symbol;
using ::tecloria::testing::MelodyGenerator;
using ::tecloria::testing::SymbolsOfMelody;

TEST(ComposerProperty, ReplayedKeysGiveBackTheMelody) {
    for (const unsigned seed : {1u, 2u, 3u, 20240601u, 4242u}) {
        MelodyGenerator generator(seed);
        for (int n = 0; n < 1000; ++n) {
            const std::u32string melody = generator.Melody();
            const ConversionResult result = ConvertMelody(melody);
            ASSERT_FALSE(result.failed) << "melody " << ::testing::PrintToString(melody);
            std::vector<Symbol> replayed;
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
