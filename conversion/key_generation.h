#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tecloria {

using KeySequence = std::u32string;

// Level k stands for the duration 1/2^k: 0 is a whole note, 5 a thirty-second. A higher level
// is a shorter note; the composer's key 8 steps one level up, key 9 one level down.
using DurationLevel = int;
inline constexpr DurationLevel kMinDurationLevel = 0;
inline constexpr DurationLevel kMaxDurationLevel = 5;

// The level of a duration text: the text must read as a number as a whole (an optional sign,
// ASCII digits, at most one decimal point, at least one digit), and the number rounded down
// must be 1, 2, 4, 8, 16 or 32. Anything else has no level.
std::optional<DurationLevel> DurationLevelOf(std::u32string_view durationText);

// What the composer holds between symbols while a melody is being entered.
struct ComposerState {
    DurationLevel level = 2;  // a quarter note
    char32_t octave = U'1';
};

// Walks the tokens in order and writes the keys that enter them into the composer. Each key is
// its character and a space; a long press (a dotted note) is the key in parentheses and a space.
// Throws RecognitionError carrying the keys written before the failure and the failing token's
// index; no token after it is read.
KeySequence GenerateKeySequence(const std::vector<std::u32string>& tokens);

// The same walk, appending to `out` and leaving both `out` and `tokenIndex` to the caller whatever
// stops the walk. After a RecognitionError, `tokenIndex` is the failing token and `out` holds the
// keys of every token before it and those of the failing token written before its failing check.
// When memory runs out, `out` holds the keys of every token before `tokenIndex` (keys gathered
// for later tokens but not yet appended are lost with the memory).
void AppendKeySequence(const std::vector<std::u32string>& tokens, KeySequence& out,
                       std::size_t& tokenIndex);

}  // namespace tecloria
