// Well-formed melodies of every shape, duration, octave, with rests, dots and sharps, spread over
// lines. The phone, given the converter's keys, must hold exactly the melody's notes and rests,
// and each token's keys must enter exactly that token's note or rest.

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "melody_generator.h"
#include "melody_symbols.h"
#include "reference_conversion.h"

namespace tecloria::conversion {
namespace {

using ::tecloria::composer::Composer;
using ::tecloria::composer::ReplayKeys;
using ::tecloria::composer::Symbol;
using ::tecloria::testing::MelodyGenerator;
using ::tecloria::testing::SpansCoverTheKeys;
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

// The keys of each token, pressed after those of the tokens before it, add that token's symbol
// and nothing else; an empty token (a space on both sides of a line break) has none.
TEST(ComposerProperty, EachTokensKeysEnterItsSymbol) {
    for (const unsigned seed : {5u, 6u, 7u}) {
        MelodyGenerator generator(seed);
        for (int n = 0; n < 1000; ++n) {
            const std::u32string melody = generator.Melody();
            SCOPED_TRACE(::testing::PrintToString(melody));
            const ConversionResult result = ConvertMelody(melody);
            ASSERT_FALSE(result.failed);
            ASSERT_TRUE(SpansCoverTheKeys(result));
            const std::vector<Symbol> symbols = SymbolsOfMelody(melody);
            Composer composer;
            for (std::size_t i = 0; i < result.tokens.size(); ++i) {
                const KeySpan span = result.tokenKeys[i];
                const std::u32string_view keys =
                    std::u32string_view(result.keys).substr(span.begin, span.end - span.begin);
                SCOPED_TRACE(::testing::PrintToString(std::u32string(keys)));
                const std::size_t before = composer.symbols().size();
                ReplayKeys(composer, keys);
                if (result.tokens[i].empty()) {
                    EXPECT_TRUE(keys.empty());
                    continue;
                }
                ASSERT_EQ(composer.symbols().size(), before + 1) << "token " << i;
                ASSERT_LT(before, symbols.size());
                EXPECT_EQ(composer.symbols().back(), symbols[before]) << "token " << i;
            }
            EXPECT_EQ(composer.symbols().size(), symbols.size());
        }
    }
}

}  // namespace
}  // namespace tecloria::conversion
