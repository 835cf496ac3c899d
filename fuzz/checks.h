#pragma once

// What every fuzz target checks with: a broken rule stops the run where it broke.

#include <composer/composer.h>

#include <cstdio>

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

}  // namespace tecloria::fuzz
