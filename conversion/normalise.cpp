#include <conversion/normalise.h>

#include <algorithm>

namespace tecloria::conversion {

std::u32string NormaliseMelodyText(std::u32string_view text) {
    // Trim the spaces at both ends (only U+0020).
    const auto first = text.find_first_not_of(U' ');
    if (first == std::u32string_view::npos) return {};
    const auto last = text.find_last_not_of(U' ');
    text = text.substr(first, last - first + 1);

    // The result is never longer than the trimmed text, so it is written in place into a buffer
    // of that size and cut to its length at the end.
    std::u32string out(text.size(), U'\0');
    char32_t* const begin = out.data();
    char32_t* end = begin;

    // One pass for runs of spaces and carriage return + line feed pairs. Collapsing spaces comes
    // before removing line breaks, so a line break between two spaces leaves both spaces: each
    // space is compared with the last space-collapsing input character, not with the output.
    // The pairs are matched like brackets: a line feed cancels the carriage return right before
    // it in the output, which is what removing pairs until none is left amounts to.
    bool previousInputWasSpace = false;
    bool carriageReturnLeft = false;
    for (const char32_t c : text) {
        if (c == U' ') {
            if (!previousInputWasSpace) *end++ = c;
            previousInputWasSpace = true;
            continue;
        }
        previousInputWasSpace = false;
        if (c == U'\n' && end != begin && end[-1] == U'\r') {
            --end;
        } else {
            carriageReturnLeft |= c == U'\r';
            *end++ = c;
        }
    }

    // Whatever carriage returns remain had no line feed to pair with.
    if (carriageReturnLeft) end = std::remove(begin, end, U'\r');
    out.resize(static_cast<std::size_t>(end - begin));
    return out;
}

}  // namespace tecloria::conversion
