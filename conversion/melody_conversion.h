#pragma once

// Tecloria's conversion engine: melody text in, keypad presses out. No user interface here.
//
//   melody text ──NormaliseMelodyText──> normalised text                  (normalise.h)
//               ──SplitTokens──────────> tokens                           (tokens.h)
//   the tokens  ──GenerateKeySequence──> KeySequence, each token's span   (key_generation.h)
//   each token  ──ParseToken───────────> kind + NoteFields                (parse_token.h)
//   a token that cannot be entered ────> RecognitionError                 (recognition_error.h)
//
// The key walk reads each token with ParseToken when it comes to it. A RecognitionError, or
// memory running out, ends the conversion as a failed result that tells where it stopped:
// ConvertMelody never throws. Every length and position counts Unicode code points; the window
// converts from and to its toolkit's strings.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <conversion/key_generation.h>
#include <conversion/normalise.h>
#include <conversion/parse_token.h>
#include <conversion/recognition_error.h>
#include <conversion/tokens.h>

namespace tecloria::conversion {

// [begin, end) in `keys`
struct KeySpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct ConversionResult {
    std::u32string normalisedText;       // goes back into the melody box
    std::vector<std::u32string> tokens;  // goes into the token list
    KeySequence keys;             // the whole sequence, or the keys appended before the failure
    bool failed = false;          // the conversion ended in a RecognitionError
    std::size_t failedToken = 0;  // when failed: index in tokens of the token being read
                                  // (0 with no tokens, when memory ran out before them)
    // Where token i's keys lie in `keys`, in order from 0 and without gaps; a token that gives no
    // keys has begin == end. One span per token; when failed, one per token up to and including
    // the failing one, whose span holds the keys it wrote before its failing check (no spans at
    // all when memory ran out before the key walk began).
    std::vector<KeySpan> tokenKeys;
};

// Line breaks of the melody text are carriage return + line feed pairs. Never throws: anything
// that goes wrong inside, running out of memory included, ends as failed = true with the keys
// written so far and their spans.
ConversionResult ConvertMelody(std::u32string_view melodyText) noexcept;

}  // namespace tecloria::conversion
