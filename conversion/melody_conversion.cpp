#include <conversion/melody_conversion.h>

namespace tecloria {

ConversionResult ConvertMelody(std::u32string_view melodyText) noexcept {
    ConversionResult result;
    try {
        result.normalisedText = NormaliseMelodyText(melodyText);
        result.tokens = SplitTokens(result.normalisedText);
        AppendKeySequence(result.tokens, result.keys, result.failedToken);
        result.failedToken = 0;
    } catch (...) {
        // One guard for every failure: a malformed token, or the machine running out of memory.
        result.failed = true;
    }
    return result;
}

}  // namespace tecloria
