// Every text of up to six characters over a small alphabet converts exactly as the conversion
// written down rule by rule does. The alphabet reaches every rule: durations with and without a
// level, one and two characters long, with a point; note letters that are and are not one;
// octaves 1 and 2 and one that is none; every mark that decides a token's reading; spaces and both
// halves of a line break, alone and in pairs. (Signed durations are in the duration tables.)
// Two notes need seven characters, so the texts up to five characters are also converted after a
// note that leaves the composer at another duration and octave than its start.

#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "conversion_test_support.h"
#include "reference_conversion.h"

namespace tecloria::conversion {
namespace {

using ::tecloria::testing::PairsOf;
using ::tecloria::testing::ReferenceConversion;

constexpr std::u32string_view kAlphabet = U"128c#.- \r\n";
constexpr std::size_t kAny = kAlphabet.size();

// What differs between the conversion and the reference, or nothing.
std::string Difference(const ConversionResult& actual, const ConversionResult& expected) {
    if (actual.normalisedText != expected.normalisedText) return "normalised text";
    if (actual.tokens != expected.tokens) return "tokens";
    if (actual.keys != expected.keys) return "keys";
    if (actual.failed != expected.failed) return "failed";
    if (actual.failedToken != expected.failedToken) return "failing token";
    if (PairsOf(actual.tokenKeys) != PairsOf(expected.tokenKeys)) return "spans of the keys";
    return {};
}

// The prefix followed by every text of `length` characters over the alphabet, or only those that
// begin with its character `first`, so that the longest texts are checked in parallel pieces.
struct Texts {
    std::u32string_view prefix;
    std::size_t length;
    std::size_t first = kAny;
};

void PrintTo(const Texts& texts, std::ostream* os) {
    *os << ::testing::PrintToString(std::u32string(texts.prefix)) << " and " << texts.length
        << " characters";
    if (texts.first != kAny) *os << " from alphabet character " << texts.first;
}

class ShortTexts : public ::testing::TestWithParam<Texts> {};

TEST_P(ShortTexts, ConvertAsTheReferenceDoes) {
    const Texts texts = GetParam();
    const std::size_t start = texts.prefix.size() + (texts.first == kAny ? 0 : 1);
    const std::size_t size = texts.prefix.size() + texts.length;
    std::u32string text(texts.prefix);
    text.resize(size, kAlphabet[0]);
    if (texts.first != kAny) text[texts.prefix.size()] = kAlphabet[texts.first];
    // The free characters count up through every combination, as an odometer over the alphabet.
    std::vector<std::size_t> digits(size, 0);
    std::size_t count = 0;
    int differences = 0;
    while (true) {
        ++count;
        const ConversionResult actual = ConvertMelody(text);
        const ConversionResult expected = ReferenceConversion(text);
        const std::string difference = Difference(actual, expected);
        if (!difference.empty()) {
            ADD_FAILURE() << difference << " differ for " << ::testing::PrintToString(text)
                          << ": keys " << ::testing::PrintToString(actual.keys) << ", reference "
                          << ::testing::PrintToString(expected.keys);
            if (++differences == 10) return;
        }
        std::size_t i = start;
        for (; i < size; ++i) {
            if (++digits[i] < kAlphabet.size()) break;
            digits[i] = 0;
        }
        if (i == size) break;
        for (std::size_t j = start; j <= i; ++j) text[j] = kAlphabet[digits[j]];
    }
    std::size_t all = 1;
    for (std::size_t i = start; i < size; ++i) all *= kAlphabet.size();
    EXPECT_EQ(count, all);
}

std::vector<Texts> AllShortTexts() {
    std::vector<Texts> texts;
    for (std::size_t length = 0; length < 6; ++length) texts.push_back({U"", length});
    for (std::size_t first = 0; first < kAlphabet.size(); ++first) texts.push_back({U"", 6, first});
    // After a half note in the second octave, and after an eighth in the third.
    for (const std::u32string_view prefix : {U"2c2 ", U"8c3 "}) {
        for (std::size_t length = 0; length <= 5; ++length) texts.push_back({prefix, length});
    }
    return texts;
}

INSTANTIATE_TEST_SUITE_P(Texts, ShortTexts, ::testing::ValuesIn(AllShortTexts()));

}  // namespace
}  // namespace tecloria::conversion
