// Every text of up to six characters over a small alphabet converts exactly as the conversion
// written down rule by rule does. The alphabet reaches every rule: durations with and without a
// level, one and two characters long, with a point; note letters that are and are not one;
// octaves 1 and 2 and one that is none; every mark that decides a token's reading; spaces and both
// halves of a line break, alone and in pairs. (Signed durations are in the duration tables.)

#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "conversion_test_support.h"
#include "reference_conversion.h"

namespace tecloria {
namespace {

using ::tecloria::testing::PairsOf;
using ::tecloria::testing::ReferenceConversion;

constexpr std::u32string_view kAlphabet = U"128c#.- \r\n";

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

// The texts of one length, or of the longest length those that begin with one character of the
// alphabet, so that the longest texts are checked in parallel pieces.
struct Texts {
    std::size_t length;
    std::size_t first = kAlphabet.size();  // index in the alphabet; the size for any
};

class ShortTexts : public ::testing::TestWithParam<Texts> {};

TEST_P(ShortTexts, ConvertAsTheReferenceDoes) {
    const Texts texts = GetParam();
    const std::size_t fixed = texts.first < kAlphabet.size() ? 1 : 0;
    std::u32string text(texts.length, kAlphabet[0]);
    if (fixed == 1) text[0] = kAlphabet[texts.first];
    // The free characters count up through every combination, as an odometer over the alphabet.
    std::vector<std::size_t> digits(texts.length, 0);
    int differences = 0;
    std::size_t count = 0;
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
        std::size_t i = fixed;
        for (; i < texts.length; ++i) {
            if (++digits[i] < kAlphabet.size()) break;
            digits[i] = 0;
        }
        if (i == texts.length) break;
        for (std::size_t j = fixed; j <= i; ++j) text[j] = kAlphabet[digits[j]];
    }
    std::size_t all = 1;
    for (std::size_t i = fixed; i < texts.length; ++i) all *= kAlphabet.size();
    EXPECT_EQ(count, all);
}

std::vector<Texts> AllShortTexts() {
    std::vector<Texts> texts;
    for (std::size_t length = 0; length < 6; ++length) texts.push_back({length});
    for (std::size_t first = 0; first < kAlphabet.size(); ++first) texts.push_back({6, first});
    return texts;
}

INSTANTIATE_TEST_SUITE_P(Lengths, ShortTexts, ::testing::ValuesIn(AllShortTexts()),
                         [](const auto& info) {
                             const Texts& t = info.param;
                             std::string name = "Length" + std::to_string(t.length);
                             if (t.first < kAlphabet.size()) {
                                 name += "StartingWith" + std::to_string(t.first);
                             }
                             return name;
                         });

}  // namespace
}  // namespace tecloria
