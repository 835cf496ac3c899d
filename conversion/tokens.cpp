#include <conversion/tokens.h>

#include <algorithm>

namespace tecloria::conversion {

std::vector<std::u32string> SplitTokens(std::u32string_view text) {
    const auto spaces = static_cast<std::size_t>(std::count(text.begin(), text.end(), U' '));
    const bool endsWithSpace = !text.empty() && text.back() == U' ';

    std::vector<std::u32string> tokens;
    tokens.reserve(spaces + (endsWithSpace ? 0 : 1));
    const char32_t* const chars = text.data();
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (chars[i] == U' ') {
            tokens.emplace_back(chars + start, i - start);
            start = i + 1;
        }
    }
    // The text is read as if a space followed it when it has none of its own at the end.
    if (!endsWithSpace) tokens.emplace_back(chars + start, text.size() - start);
    return tokens;
}

}  // namespace tecloria::conversion
