#include <conversion/normalise.h>

#include <algorithm>

namespace tecloria {

std::u32string NormaliseMelodyText(std::u32string_view text) {
    // Trim the spaces at both ends (only U+0020).
    const auto first = text.find_first_not_of(U' ');
    if (first == std::u32string_view::npos) return {};
    const auto last = text.find_last_not_of(U' ');
    text = text.substr(first, last - first + 1);

    std::u32string out;
    out.reserve(text.size());

    // One pass for runs of spaces and carriage return + line feed pairs. Collapsing spaces comes
    // before removing line breaks, so a line break between two spaces leaves both spaces: each
    // space is compared with the last space-collapsing input character, not with the output.
    // The pairs are matched like brackets: a line feed cancels the carriage return right before
    // it in the output, which is what removing pairs until none is left amounts to.
    bool previousInputWasSpace = false;
    for (const char32_t c : text) {
        if (c == U' ') {
            if (!previousInputWasSpace) out.push_back(c);
            previousInputWasSpace = true;
            continue;
        }
        previousInputWasSpace = false;
        if (c == U'\n' && !out.empty() && out.back() == U'\r') {
            out.pop_back();
        } else {
            out.push_back(c);
        }
    }

    // Whatever carriage returns remain had no line feed to pair with.
    std::erase(out, U'\r');
    return out;
}

}  // namespace tecloria
