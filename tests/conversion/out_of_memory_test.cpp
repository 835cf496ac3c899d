// Running out of memory in the middle of a conversion: every allocation after the first few
// fails, for each possible count in turn. The guard must turn each of them into a failed
// conversion that keeps what was complete before it.

#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "conversion_test_support.h"
#include "reference_conversion.h"

namespace {

// How many allocations may still succeed; negative for no limit.
long allocationsLeft = -1;

}  // namespace

void* operator new(std::size_t size) {
    if (allocationsLeft == 0) throw std::bad_alloc();
    if (allocationsLeft > 0) --allocationsLeft;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tecloria::conversion {
namespace {

using ::tecloria::testing::PairsOf;
using ::tecloria::testing::SpanPairs;
using ::tecloria::testing::SpansCoverTheKeys;

ConversionResult ConvertWithAllocations(std::u32string_view melody, long allowed) {
    allocationsLeft = allowed;
    ConversionResult result = ConvertMelody(melody);
    allocationsLeft = -1;
    return result;
}

constexpr std::u32string_view kTune =
    U"  4e2 8#d2 4e2 \r\n 8.b1 16- 2a1 16.#f2 8.c1 4e2 8#d2 4e2 8.b1 16- 2a1 16.#f2 8.c1 "
    U"4e2 8#d2 4e2 8.b1 16- 2a1 16.#f2 8.c1 4e2 8#d2 4e2 8.b1 16- 2a1 16.#f2 8.c1 ";
std::u32string LongTune() {
    std::u32string tune;
    for (int i = 0; i < 3; ++i) tune += kTune;
    return tune;
}
// Each of its tokens writes twenty key characters from seven of text, so the keys outgrow the
// room made for them at the start and grow in the middle of the walk, inside a token.
std::u32string TuneOfLongestKeys() {
    std::u32string tune;
    for (int i = 0; i < 20; ++i) tune += U"32.#c3 1.#c2 ";
    return tune;
}
constexpr std::u32string_view kTuneWithABadToken = U"4e2 8#d2 4e2 8.b1 16- 2a1 16.#f2 8.c1 8h1 4c1";

// Converts the melody once for every number of allocations that leaves it short of memory, and
// hands each result, with the result of a conversion without a limit, to `check`.
void ForEachShortage(std::u32string_view melody,
                     const std::function<void(const ConversionResult& result,
                                              const ConversionResult& full)>& check) {
    const ConversionResult full = ConvertMelody(melody);
    bool sawShortage = false;
    for (long allowed = 0;; ++allowed) {
        SCOPED_TRACE(allowed);
        const ConversionResult result = ConvertWithAllocations(melody, allowed);
        if (result.failed == full.failed && result.normalisedText == full.normalisedText &&
            result.tokens == full.tokens && result.keys == full.keys &&
            result.failedToken == full.failedToken &&
            PairsOf(result.tokenKeys) == PairsOf(full.tokenKeys)) {
            break;  // enough memory: the same result as without a limit
        }
        ASSERT_TRUE(result.failed);
        sawShortage = true;
        check(result, full);
        ASSERT_LT(allowed, 100000) << "the conversion never got enough memory";
    }
    EXPECT_TRUE(sawShortage);
}

// What is there is complete: no half text, no half token list, and keys that begin the keys of
// the whole melody.
void ExpectCompleteParts(const ConversionResult& result, const ConversionResult& full) {
    EXPECT_TRUE(result.normalisedText.empty() || result.normalisedText == full.normalisedText);
    EXPECT_TRUE(result.tokens.empty() || result.tokens == full.tokens);
    if (!result.tokens.empty()) {
        EXPECT_EQ(result.normalisedText, full.normalisedText);
    }
    EXPECT_EQ(full.keys.compare(0, result.keys.size(), result.keys), 0)
        << "keys " << ::testing::PrintToString(result.keys) << " are not a beginning of "
        << ::testing::PrintToString(full.keys);
}

// The failing token is one of the tokens, the keys and spans of every token before it are there
// in full, and the failing token's span holds a beginning of its keys.
void ExpectKeysOfEarlierTokens(const ConversionResult& result, const ConversionResult& full) {
    EXPECT_TRUE(SpansCoverTheKeys(result))
        << "spans " << ::testing::PrintToString(PairsOf(result.tokenKeys)) << " over keys "
        << ::testing::PrintToString(result.keys);
    if (result.tokenKeys.empty()) {
        EXPECT_EQ(result.failedToken, 0u);
        return;
    }
    const std::size_t failing = result.failedToken;
    ASSERT_LT(failing, full.tokenKeys.size());
    SpanPairs before = PairsOf(full.tokenKeys);
    before.resize(failing);
    SpanPairs beforeFailing = PairsOf(result.tokenKeys);
    beforeFailing.resize(failing);
    EXPECT_EQ(beforeFailing, before);
    EXPECT_EQ(result.tokenKeys[failing].begin, full.tokenKeys[failing].begin);
    EXPECT_LE(result.tokenKeys[failing].end, full.tokenKeys[failing].end);
}

TEST(ConvertMelodyOutOfMemory, EveryShortageIsAFailedConversionWithCompleteParts) {
    ForEachShortage(kTune, ExpectCompleteParts);
    ForEachShortage(LongTune(), ExpectCompleteParts);
    ForEachShortage(TuneOfLongestKeys(), ExpectCompleteParts);
    ForEachShortage(kTuneWithABadToken, ExpectCompleteParts);
}

// A shortage must not lose the keys of a token that was entered in full, and the failing token's
// index and spans must not run past what is there.
TEST(ConvertMelodyOutOfMemory, ShortageKeepsTheKeysOfEveryTokenBeforeTheFailingOne) {
    ForEachShortage(kTune, ExpectKeysOfEarlierTokens);
    ForEachShortage(LongTune(), ExpectKeysOfEarlierTokens);
    ForEachShortage(TuneOfLongestKeys(), ExpectKeysOfEarlierTokens);
    ForEachShortage(kTuneWithABadToken, ExpectKeysOfEarlierTokens);
}

}  // namespace
}  // namespace tecloria::conversion
