// Feeds ConvertMelody arbitrary input, once as UTF-8 text and once as raw code points, and stops
// with a trap whenever a result breaks what must hold for every melody text or differs from the
// plain rule-by-rule conversion.

#include <conversion/melody_conversion.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "checks.h"
#include "reference_conversion.h"
#include "utf8.h"

namespace {

using tecloria::conversion::ConversionResult;

using tecloria::fuzz::Check;
bool SameSpan(const tecloria::conversion::KeySpan& a, const tecloria::conversion::KeySpan& b) {
    return a.begin == b.begin && a.end == b.end;
}

bool IsNoteKey(char32_t c) { return c >= U'1' && c <= U'7'; }

// Only the composer's key texts: "1 " to "7 ", "(1) " to "(7) ", "0 ", "8 ", "9 ", "* ", "# ".
bool HoldsOnlyKeyTexts(std::u32string_view keys) {
    std::size_t i = 0;
    while (i < keys.size()) {
        if (keys[i] == U'(') {
            if (keys.size() - i < 4 || !IsNoteKey(keys[i + 1]) || keys[i + 2] != U')' ||
                keys[i + 3] != U' ') {
                return false;
            }
            i += 4;
            continue;
        }
        const char32_t k = keys[i];
        const bool key =
            IsNoteKey(k) || k == U'0' || k == U'8' || k == U'9' || k == U'*' || k == U'#';
        if (!key || keys.size() - i < 2 || keys[i + 1] != U' ') return false;
        i += 2;
    }
    return true;
}

// The tokens are the pieces between spaces; a space at the very end of the normalised text only
// closes the last token and leaves no empty token after it.
bool TokensRebuildText(const ConversionResult& r) {
    std::u32string joined;
    joined.reserve(r.normalisedText.size() + 1);
    for (std::size_t i = 0; i < r.tokens.size(); ++i) {
        if (i > 0) joined.push_back(U' ');
        joined += r.tokens[i];
    }
    if (!r.normalisedText.empty() && r.normalisedText.back() == U' ') joined.push_back(U' ');
    return joined == r.normalisedText;
}

void CheckConversion(std::u32string_view text) {
    const ConversionResult r = tecloria::conversion::ConvertMelody(text);
    Check(HoldsOnlyKeyTexts(r.keys), "the keys hold only key texts");
    Check(r.normalisedText.find(U'\r') == std::u32string::npos,
          "the normalised text holds no carriage return");
    Check(!r.tokens.empty(), "there is at least one token");
    Check(TokensRebuildText(r), "the tokens joined with spaces give the normalised text");
    Check(r.failed ? r.failedToken < r.tokens.size() : r.failedToken == 0,
          "the failing token is one of the tokens");
    Check(tecloria::testing::SpansCoverTheKeys(r),
          "the spans of the tokens' keys cover the keys in order, up to the failing token");

    // The same result as the conversion written down rule by rule.
    const ConversionResult reference = tecloria::testing::ReferenceConversion(text);
    Check(r.normalisedText == reference.normalisedText, "the normalised text is the reference's");
    Check(r.tokens == reference.tokens, "the tokens are the reference's");
    Check(r.keys == reference.keys, "the keys are the reference's");
    Check(r.failed == reference.failed && r.failedToken == reference.failedToken,
          "the failure is the reference's");
    Check(std::equal(r.tokenKeys.begin(), r.tokenKeys.end(), reference.tokenKeys.begin(),
                     reference.tokenKeys.end(), SameSpan),
          "the spans of the tokens' keys are the reference's");

    const ConversionResult again = tecloria::conversion::ConvertMelody(r.normalisedText);
    Check(again.keys == r.keys, "the normalised text gives the same keys");
    Check(again.failed == r.failed, "the normalised text fails or succeeds alike");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckConversion(tecloria::fuzz::DecodeUtf8Lossy(data, size));
    CheckConversion(tecloria::fuzz::ReadRawCodePoints(data, size));
    return 0;
}
