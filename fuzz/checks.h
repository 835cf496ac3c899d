#pragma once

// What every fuzz target checks with: a broken rule stops the run where it broke.

#include <composer/composer.h>
#include <conversion/melody_conversion.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tecloria::fuzz {

// Stops the run, naming the rule, when `condition` does not hold.
inline void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        __builtin_trap();
    }
}

// A symbol the phone's composer can hold: one of its lengths, a note a to g in octaves 1 to 3 or
// a plain rest.
inline bool IsPhoneSymbol(const composer::Symbol& s) {
    const bool duration = s.duration == 1 || s.duration == 2 || s.duration == 4 ||
                          s.duration == 8 || s.duration == 16 || s.duration == 32;
    if (s.rest) return duration && s.letter == 0 && s.octave == 0 && !s.sharp && !s.dotted;
    return duration && s.letter >= U'a' && s.letter <= U'g' && s.octave >= 1 && s.octave <= 3;
}

// One of the tempos the phone offers.
inline bool IsPhoneTempo(std::optional<int> tempo) {
    return tempo.has_value() && std::find(composer::kTempos.begin(), composer::kTempos.end(),
                                          *tempo) != composer::kTempos.end();
}

// A reading's notation converts, and its keys enter exactly the symbols read. Returns the
// conversion.
inline conversion::ConversionResult CheckNotationEnters(
    std::u32string_view notation, const std::vector<composer::Symbol>& symbols) {
    conversion::ConversionResult converted = conversion::ConvertMelody(notation);
    Check(!converted.failed, "the notation converts");
    try {
        Check(composer::ReplayKeys(converted.keys) == symbols,
              "the notation's keys enter the symbols read");
    } catch (const std::invalid_argument&) {
        Check(false, "the notation's keys replay");
    }
    return converted;
}

}  // namespace tecloria::fuzz
