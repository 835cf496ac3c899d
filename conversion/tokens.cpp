#include <conversion/tokens.h>

#include <algorithm>

namespace tecloria {

std::vector<std::u32string> SplitTokens(std::u32string_view text) {
    const auto spaces = static_cast<std::size_t>(std::count(text.begin(), text.end(), U' '));
    const bool endsWithSpace = !text.empty() && text.back() == U' ';

    std::vector<std::u32string> tokens;
    tokens.reserve(spaces + (endsWithSpace ? 0 : 1));
    std::size_t start = 0;
    for (;;) {
        const auto space = text.find(U' ', start);
        if (space == std::u32string_view::npos) break;
        tokens.emplace_back(text.substr(start, space - start));
        start = space + 1;
    }
    // The text is read as if a space followed it when it has none of its own at the end.
    if (!endsWithSpace) tokens.emplace_back(text.substr(start));
    return tokens;
}

}  // namespace tecloria
