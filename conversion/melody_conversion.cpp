#include <conversion/melody_conversion.h>

#include <new>

namespace tecloria::conversion {

ConversionResult ConvertMelody(std::u32string_view melodyText) noexcept {
    ConversionResult result;
    try {
        result.normalisedText = NormaliseMelodyText(melodyText);
        result.tokens = SplitTokens(result.normalisedText);
    } catch (...) {
        // Normalising and splitting fail only when memory runs out; what was not finished stays
        // empty.
        result.failed = true;
        return result;
    }
    // A melody needs a little more than one key character per character of text; making room at
    // once saves growing the keys step by step. Only a hint: if the room cannot be had, the keys
    // grow as they are written.
    try {
        const std::size_t length = result.normalisedText.size();
        result.keys.reserve(length + length / 4 + 16);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    GenerateKeySequence(result);
    return result;
}

}  // namespace tecloria::conversion
