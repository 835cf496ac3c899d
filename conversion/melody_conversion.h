#pragma once

// Tecloria's conversion engine: melody text in, keypad presses out. No user interface here.
//
//   melody text ──NormaliseMelodyText──> normalised text        (normalise.h)
//               ──SplitTokens──────────> tokens                 (tokens.h)
//   each token  ──ParseToken───────────> kind + NoteFields      (parse_token.h)
//               ──GenerateKeySequence──> KeySequence            (key_generation.h)
//   any failure ──────────────────────> RecognitionError        (recognition_error.h)
//
// ConvertMelody runs the whole chain under one guard and never throws. Every length and position
// counts Unicode code points; the window converts from and to its toolkit's strings.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <conversion/key_generation.h>
#include <conversion/normalise.h>
#include <conversion/parse_token.h>
#include <conversion/recognition_error.h>
#include <conversion/tokens.h>

namespace tecloria {

struct ConversionResult {
    std::u32string normalisedText;       // goes back into the melody box
    std::vector<std::u32string> tokens;  // goes into the token list
    KeySequence keys;             // the whole sequence, or the keys appended before the failure
    bool failed = false;          // the conversion ended in a RecognitionError
    std::size_t failedToken = 0;  // when failed: index in tokens of the token being read
                                  // (0 with no tokens, when memory ran out before them)
};

// Line breaks of the melody text are carriage return + line feed pairs. Never throws: anything
// that goes wrong inside, running out of memory included, ends as failed = true with the keys
// written so far.
ConversionResult ConvertMelody(std::u32string_view melodyText) noexcept;

}  // namespace tecloria
