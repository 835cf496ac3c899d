// Where each token's keys lie in the key sequence.

#include <guide/token_keys.h>

#include <gtest/gtest.h>

#include <conversion_test_support.h>
#include <melody_generator.h>
#include <string>
#include <vector>

namespace tecloria::guide {
namespace {

using tecloria::testing::Keys;

// The key text of each token's span.
std::vector<std::u32string> KeysPerToken(const ConversionResult& result) {
    std::vector<std::u32string> parts;
    for (const KeySpan& span : TokenKeySpans(result)) {
        parts.push_back(result.keys.substr(span.begin, span.end - span.begin));
    }
    return parts;
}

::testing::AssertionResult CoverTheKeys(const std::vector<KeySpan>& spans,
                                        const KeySequence& keys) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].begin != at || spans[i].end < spans[i].begin) {
            return ::testing::AssertionFailure()
                   << "span " << i << " is [" << spans[i].begin << ", " << spans[i].end
                   << "), expected from " << at;
        }
        at = spans[i].end;
    }
    if (at != keys.size()) {
        return ::testing::AssertionFailure() << "spans end at " << at << " of " << keys.size();
    }
    return ::testing::AssertionSuccess();
}

struct SpanCase {
    const char32_t* melody;
    std::vector<const char*> keys;  // readable keys of each token
};

TEST(TokenKeySpans, EachTokenGetsItsOwnKeys) {
    const SpanCase cases[] = {
        {U"8c1 4- 8d1", {"1 8", "0 9", "2"}},
        {U"16.#f2 8c3 8c1", {"(4) 8 8 * #", "1 9 *", "1 *"}},
        {U"8-", {"0 8"}},
        // tokens that enter nothing: empty, too short, joined by a line break, too long
        {U"8c1 \r\n 8d1", {"1 8", "", "2"}},
        {U"c 8c 8c1", {"", "", "1 8"}},
        {U"8c1\r\n8d1 4e1", {"", "3"}},
        {U"8c1234 4e1 8c1234", {"", "3", ""}},
        {U"", {""}},
        // the conversion fails: the spans stop at the failing token, with the keys it wrote
        {U"8c1 8c4 8d1", {"1 8", "1"}},
        {U"4- x- 8c1", {"0", "0"}},
        {U"8c1 8h1 8d1", {"1 8", ""}},
        {U"8#.c1 8c1", {""}},
        {U"c 8C1", {"", ""}},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(c.melody)));
        const ConversionResult result = ConvertMelody(c.melody);
        std::vector<std::u32string> expected;
        for (const char* keys : c.keys) expected.push_back(Keys(keys));
        EXPECT_EQ(KeysPerToken(result), expected);
        EXPECT_TRUE(CoverTheKeys(TokenKeySpans(result), result.keys));
    }
}

// Each span is what the token adds to the keys of the tokens before it, in the state they leave.
TEST(TokenKeySpans, GeneratedMelodiesSplitIntoWhatEachTokenAdds) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        tecloria::testing::MelodyGenerator generator(seed);
        std::u32string melody = generator.Melody();
        // Some melodies end in a token that fails the conversion.
        const bool failing = seed % 3 == 0;
        if (failing) melody += generator.Pick(2) == 0 ? U" 8h1 8c1" : U" 8c4";
        SCOPED_TRACE(seed);
        const ConversionResult result = ConvertMelody(melody);
        ASSERT_EQ(result.failed, failing);
        const std::vector<KeySpan> spans = TokenKeySpans(result);
        ASSERT_EQ(spans.size(), failing ? result.failedToken + 1 : result.tokens.size());
        ASSERT_TRUE(CoverTheKeys(spans, result.keys));

        const std::size_t complete = failing ? result.failedToken : result.tokens.size();
        KeySequence before;
        for (std::size_t i = 0; i < complete; ++i) {
            const std::vector<std::u32string> prefix(result.tokens.begin(),
                                                     result.tokens.begin() + i + 1);
            const KeySequence keys = GenerateKeySequence(prefix);
            ASSERT_EQ(keys.substr(0, before.size()), before);
            ASSERT_EQ(keys.substr(before.size()),
                      result.keys.substr(spans[i].begin, spans[i].end - spans[i].begin))
                << "token " << i;
            before = keys;
        }
    }
}

}  // namespace
}  // namespace tecloria::guide
