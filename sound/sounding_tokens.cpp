/*
 * Collects, in token order, the indices of tokens whose key span is not empty; begin equal to end
 * means no keys.
 */
#include <sound/sounding_tokens.h>

namespace tecloria::sound {

std::vector<std::size_t> SoundingTokens(const std::vector<conversion::KeySpan>& tokenKeys) {
    std::vector<std::size_t> sounding;
    for (std::size_t i = 0; i < tokenKeys.size(); ++i) {
        if (tokenKeys[i].begin != tokenKeys[i].end) sounding.push_back(i);
    }
    return sounding;
}

}  // namespace tecloria::sound
