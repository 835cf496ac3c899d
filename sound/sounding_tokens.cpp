#include <conversion/parse_token.h>
#include <sound/sounding_tokens.h>

namespace tecloria::sound {

std::vector<std::size_t> SoundingTokens(const std::vector<std::u32string>& tokens) {
    std::vector<std::size_t> sounding;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (ParseToken(tokens[i]).kind != TokenKind::Ignored) sounding.push_back(i);
    }
    return sounding;
}

}  // namespace tecloria::sound
