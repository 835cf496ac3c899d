// Which token each symbol on the phone comes from: converted melodies whose keys are replayed, so
// that token k of the answer is the one whose note or rest the composer holds as symbol k.

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>
#include <sound/sounding_tokens.h>

#include <optional>
#include <string>
#include <vector>

#include "melody_generator.h"
#include "melody_symbols.h"

namespace tecloria::sound {
namespace {

using ::tecloria::testing::SymbolsOfMelody;

// Checks the indices against a written list and then against the composer, so that an error in the
// list would not pass unnoticed.
TEST(SoundingTokens, NotesAndRestsInOrderIgnoredTokensLeftOut) {
    // The indices count the ignored tokens too: in the fourth case x, ab and toolong are tokens 0,
    // 2 and 4, which leaves 1, 3 and 5 for the two notes and the rest.
    const struct {
        std::u32string_view melody;
        std::vector<std::size_t> sounding;
    } cases[] = {
        {U"", {}},
        {U"8c1", {0}},
        {U"8c1 16-", {0, 1}},
        {U"x 4.e2 ab 16.#f2 toolong 2-", {1, 3, 5}},
        {U"4#e1 4#b3 32.c1 1-", {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(c.melody)));
        const conversion::ConversionResult result = conversion::ConvertMelody(c.melody);
        ASSERT_FALSE(result.failed);
        const std::vector<std::size_t> sounding = SoundingTokens(result.tokenKeys);
        EXPECT_EQ(sounding, c.sounding);
        const std::vector<composer::Symbol> symbols = composer::ReplayKeys(result.keys);
        // The loop below indexes the symbols by the length of the other list, so a difference must
        // stop the test here.
        ASSERT_EQ(symbols.size(), sounding.size());
        for (std::size_t k = 0; k < sounding.size(); ++k) {
            // The token is read again on its own and must give the symbol that the whole key
            // sequence left at place k. If a token held no symbol, at(0) would throw rather than
            // read past the end.
            EXPECT_EQ(symbols[k], SymbolsOfMelody(result.tokens[sounding[k]]).at(0)) << k;
        }
    }
}

// The same two checks on 300 generated melodies, without a written list: equal counts, and each
// symbol equal to its own token's.
TEST(SoundingTokens, EachSymbolOfGeneratedMelodiesComesFromItsToken) {
    ::tecloria::testing::MelodyGenerator generator(77);
    for (int n = 0; n < 300; ++n) {
        const std::u32string melody = generator.Melody();
        const conversion::ConversionResult result = conversion::ConvertMelody(melody);
        ASSERT_FALSE(result.failed);
        const std::vector<std::size_t> sounding = SoundingTokens(result.tokenKeys);
        const std::vector<composer::Symbol> symbols = composer::ReplayKeys(result.keys);
        ASSERT_EQ(symbols.size(), sounding.size()) << ::testing::PrintToString(melody);
        for (std::size_t k = 0; k < sounding.size(); ++k) {
            ASSERT_EQ(symbols[k], SymbolsOfMelody(result.tokens[sounding[k]]).at(0));
        }
    }
}

// The phone keeps composer::kCapacity symbols: the keys from the next one's on enter nothing.
TEST(KeysLeftOutFrom, TheKeysOfTheFirstSymbolThePhoneDoesNotKeep) {
    const auto notes = [](int count) {
        std::u32string melody;
        for (int i = 0; i < count; ++i) melody += U"8c1 ";
        return melody;
    };
    const struct {
        std::u32string melody;
        std::optional<std::u32string> leftOut;  // the keys from the first one left out on
    } cases[] = {
        {U"", std::nullopt},
        {notes(50), std::nullopt},
        {notes(50) + U"x toolong", std::nullopt},  // ignored tokens enter nothing
        {notes(50) + U"4d1", U"2 9 "},
        {notes(50) + U"x 16- 4e1", U"0 8 3 9 "},
        // A rest leaves the composer's length at the last note's: 4f1 needs 9 again.
        {U"x " + notes(49) + U"y 4- 4f1", U"4 9 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.melody));
        const conversion::ConversionResult result = conversion::ConvertMelody(c.melody);
        ASSERT_FALSE(result.failed);
        const std::optional<std::size_t> from = KeysLeftOutFrom(result.tokenKeys);
        ASSERT_EQ(from.has_value(), c.leftOut.has_value());
        if (!from) continue;
        EXPECT_EQ(result.keys.substr(*from), *c.leftOut);
        // Replayed, the keys before it enter the phone's whole memory.
        EXPECT_EQ(composer::ReplayKeys(result.keys.substr(0, *from)).size(), composer::kCapacity);
    }
}

}  // namespace
}  // namespace tecloria::sound
