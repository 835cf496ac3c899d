#include <guide/token_keys.h>

#include <conversion/parse_token.h>

#include <algorithm>

namespace tecloria::guide {
namespace {

// Whether the key press that starts at `at` adds a symbol: a note key, a long press or 0.
bool StartsSymbol(const KeySequence& keys, std::size_t at) {
    const char32_t key = keys[at];
    return key == U'(' || (key >= U'0' && key <= U'7');
}

// The start of the next press that adds a symbol, from `at` on; keys.size() when none is left.
std::size_t NextSymbolKey(const KeySequence& keys, std::size_t at) {
    while (at < keys.size() && !StartsSymbol(keys, at)) {
        const std::size_t space = keys.find(U' ', at);
        at = space == KeySequence::npos ? keys.size() : space + 1;
    }
    return at;
}

bool GivesKeys(std::u32string_view token) {
    try {
        return ParseToken(token).kind != TokenKind::Ignored;
    } catch (...) {
        return false;  // the dotted check fails before any key of the token is written
    }
}

}  // namespace

std::vector<KeySpan> TokenKeySpans(const ConversionResult& result) {
    const KeySequence& keys = result.keys;
    std::size_t count = result.tokens.size();
    if (result.failed) count = std::min(count, result.failedToken + 1);

    // Where each token's keys begin, for the tokens that wrote any.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> begins(count, kNone);
    std::size_t at = 0;  // the first press not yet given to a token
    for (std::size_t i = 0; i < count; ++i) {
        if (!GivesKeys(result.tokens[i])) continue;
        const std::size_t start = NextSymbolKey(keys, at);
        // Only a failing token can have written nothing (its note letter was rejected).
        if (start == keys.size()) break;
        begins[i] = start;
        const std::size_t space = keys.find(U' ', start);
        at = space == KeySequence::npos ? keys.size() : space + 1;
    }

    // Each token's keys end where the next token's begin; a token without keys sits there too.
    std::vector<KeySpan> spans(count);
    std::size_t end = keys.size();
    for (std::size_t i = count; i-- > 0;) {
        if (begins[i] == kNone) {
            spans[i] = {end, end};
        } else {
            spans[i] = {begins[i], end};
            end = begins[i];
        }
    }
    return spans;
}

}  // namespace tecloria::guide
