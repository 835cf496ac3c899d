/*
 * Both functions walk the spans once, in token order, and take an empty span as a token that
 * enters no symbol.
 */
#include <sound/sounding_tokens.h>

#include <composer/composer.h>

namespace tecloria::sound {

std::vector<std::size_t> SoundingTokens(const std::vector<conversion::KeySpan>& tokenKeys) {
    std::vector<std::size_t> sounding;
    for (std::size_t i = 0; i < tokenKeys.size(); ++i) {
        if (tokenKeys[i].begin != tokenKeys[i].end) sounding.push_back(i);
    }
    return sounding;
}

std::optional<std::size_t> KeysLeftOutFrom(const std::vector<conversion::KeySpan>& tokenKeys) {
    std::size_t symbols = 0;
    for (const conversion::KeySpan& span : tokenKeys) {
        if (span.begin == span.end) continue;  // a token the notation ignores enters nothing
        // Tested before counting, so a tune of exactly kCapacity symbols gives none, even when
        // ignored tokens follow.
        if (symbols == composer::kCapacity) return span.begin;
        ++symbols;
    }
    return std::nullopt;
}

}  // namespace tecloria::sound
