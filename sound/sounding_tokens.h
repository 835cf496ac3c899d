#pragma once

// Which token of a converted melody each symbol on the phone comes from, so that a player can show
// the token being heard. Every note token and every rest token enters exactly one symbol, in the
// order of the tokens; a token the notation ignores enters none.

#include <cstddef>
#include <string>
#include <vector>

namespace tecloria::sound {

// For the tokens of a melody that converted without failure: element k is the index of the token
// that entered symbol k. Throws RecognitionError for a token that cannot be read (such tokens
// never come out of a conversion that succeeded).
std::vector<std::size_t> SoundingTokens(const std::vector<std::u32string>& tokens);

}  // namespace tecloria::sound
