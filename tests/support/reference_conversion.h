#pragma once

// The conversion written down rule by rule, as plainly as possible and with no regard for speed,
// to check ConvertMelody against: the normalising replacements are repeated until nothing is
// left to replace, the text is cut at each next space, and durations are read with the C library.
// Shares nothing with the converter but the result's type. Next to it, the layout of the spans
// that every result keeps, for the tests and the fuzzer to check.

#include <conversion/melody_conversion.h>

#include <string_view>

namespace tecloria::testing {

// Every field of the result as ConvertMelody gives it, the spans of each token's keys included,
// for any text that leaves enough memory. Removing nested line breaks takes a pass over the text
// per level of nesting: for texts of up to some thousands of characters, or plain melodies.
conversion::ConversionResult ReferenceConversion(std::u32string_view melodyText);

// Whether the result's spans lie as every conversion leaves them: in order from 0, each one
// beginning where the one before ends, the last ending at the end of the keys; one per token, or
// when failed one per token up to and including the failing one (or none, and no keys, when
// memory ran out before the keys were begun).
bool SpansCoverTheKeys(const conversion::ConversionResult& result);

}  // namespace tecloria::testing
