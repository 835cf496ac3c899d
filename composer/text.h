#pragma once

// Pieces of a melody quoted in the program's Spanish texts (remarks, steps), as UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace tecloria::composer {

// The text as UTF-8. What cannot be shown as it stands (control characters, characters that take
// no room, surrogates, values beyond U+10FFFF) is named by its code point: "[U+0009]".
std::string ToUtf8(std::u32string_view text);

// The piece as UTF-8, cut after `longest` characters with "…" when it is longer.
std::string Excerpt(std::u32string_view piece, std::size_t longest);

}  // namespace tecloria::composer
