#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tecloria::conversion {

// Cuts a normalised text at every space. A text that does not end with a space is read as if it
// did, so the empty text gives one empty token and two adjacent spaces give an empty token
// between them.
std::vector<std::u32string> SplitTokens(std::u32string_view normalisedText);

}  // namespace tecloria::conversion
