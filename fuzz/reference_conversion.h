#pragma once

#include <conversion/melody_conversion.h>

#include <string_view>

namespace tecloria::fuzz {

// The conversion written down rule by rule, as plainly as possible and with no regard for speed:
// the normalising replacements are repeated until nothing is left to replace, and durations are
// read with the C library. Only for short inputs; the fuzzer compares ConvertMelody with it.
ConversionResult ReferenceConversion(std::u32string_view melodyText);

}  // namespace tecloria::fuzz
