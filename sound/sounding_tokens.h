#pragma once

// Which token of a converted melody each symbol on the phone comes from, so that a player can show
// the token being heard. Every token that gives keys (a note or a rest) enters exactly one symbol,
// in the order of the tokens; a token the notation ignores gives no keys and enters none.

#include <conversion/melody_conversion.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace tecloria::sound {

// From where each token's keys lie (ConversionResult::tokenKeys of a conversion that succeeded):
// element k is the index of the token that entered symbol k.
std::vector<std::size_t> SoundingTokens(const std::vector<conversion::KeySpan>& tokenKeys);

// Where, in the conversion's keys, the keys of the first symbol the phone does not keep begin: the
// keys of the token that enters symbol composer::kCapacity. None for a tune the phone keeps whole.
std::optional<std::size_t> KeysLeftOutFrom(const std::vector<conversion::KeySpan>& tokenKeys);

}  // namespace tecloria::sound
