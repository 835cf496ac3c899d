#pragma once

// Small helpers shared by the conversion tests: readable key texts, long texts, spans that
// compare and print.

#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tecloria::testing {

// "1 8 * (2) #" -> U"1 8 * (2) # ": each key of the readable text is written as the converter
// writes it, with one space after it. The empty text is the empty key sequence.
inline std::u32string Keys(std::string_view readable) {
    std::u32string keys;
    for (const char c : readable) {
        if (c == ' ') {
            if (!keys.empty() && keys.back() != U' ') keys.push_back(U' ');
        } else {
            keys.push_back(static_cast<char32_t>(static_cast<unsigned char>(c)));
        }
    }
    if (!keys.empty() && keys.back() != U' ') keys.push_back(U' ');
    return keys;
}

// The spans of the tokens' keys as (begin, end) pairs, which tests compare and print.
using SpanPairs = std::vector<std::pair<std::size_t, std::size_t>>;
inline SpanPairs PairsOf(const std::vector<conversion::KeySpan>& spans) {
    SpanPairs pairs;
    for (const conversion::KeySpan& span : spans) pairs.emplace_back(span.begin, span.end);
    return pairs;
}

inline std::u32string Repeat(std::u32string_view unit, std::size_t times) {
    // Doubling: a few large copies instead of a million small ones, also in unoptimised builds.
    const std::size_t length = unit.size() * times;
    std::u32string text;
    text.reserve(length);
    if (length == 0) return text;
    text = unit;
    while (text.size() * 2 <= length) text.append(text, 0, text.size());
    text.append(text, 0, length - text.size());
    return text;
}

inline std::u32string Join(const std::vector<std::u32string>& parts, std::u32string_view between) {
    std::size_t length = 0;
    for (const auto& part : parts) length += part.size() + between.size();
    std::u32string text;
    text.reserve(length);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text.append(between);
        text.append(parts[i]);
    }
    return text;
}

// Compares texts too long to print whole: on a difference, shows the lengths and the first place
// where they part.
inline ::testing::AssertionResult SameLongText(std::u32string_view actual,
                                               std::u32string_view expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    const auto mismatch =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(mismatch.first - actual.begin());
    const std::size_t from = at < 20 ? 0 : at - 20;
    return ::testing::AssertionFailure()
           << "lengths " << actual.size() << " (actual) and " << expected.size()
           << " (expected), first difference at " << at << ": actual "
           << ::testing::PrintToString(std::u32string(actual.substr(from, 40))) << ", expected "
           << ::testing::PrintToString(std::u32string(expected.substr(from, 40)));
}

}  // namespace tecloria::testing
