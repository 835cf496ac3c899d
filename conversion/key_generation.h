#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tecloria::conversion {

struct ConversionResult;  // melody_conversion.h

using KeySequence = std::u32string;

// Level k stands for the duration 1/2^k: 0 is a whole note, 5 a thirty-second. A higher level
// is a shorter note; the composer's key 8 steps one level up, key 9 one level down.
using DurationLevel = int;

// The level of a duration text: the text must read as a number as a whole (an optional sign,
// ASCII digits, at most one decimal point, at least one digit), and the number rounded down
// must be 1, 2, 4, 8, 16 or 32. Anything else has no level.
std::optional<DurationLevel> DurationLevelOf(std::u32string_view durationText);

// Walks `result.tokens` in order, starting at a quarter note in the first octave, and writes the
// keys that enter them into the composer into `result.keys`: each key is its character and a
// space, a long press (a dotted note) the key in parentheses and a space. `result.tokenKeys[i]`
// is where token i's keys lie in `result.keys`.
//
// The first token that cannot be entered ends the walk, and so does running out of memory: then
// `failed` is set, `failedToken` is that token, the keys of every token before it are there with
// those it wrote before its failing check, and `tokenKeys` holds one span for each token up to
// and including it. (When memory runs out before the walk could begin, there are no spans and no
// keys.) Later tokens are not read. Never throws.
//
// The result is one whose other fields are as a new result has them; `keys` may have room made.
void GenerateKeySequence(ConversionResult& result) noexcept;

}  // namespace tecloria::conversion
