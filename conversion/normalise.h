#pragma once

#include <string>
#include <string_view>

namespace tecloria::conversion {

// Brings a melody text into its normal form, the text that goes back into the melody box:
//  1. leading and trailing U+0020 spaces go (tabs and line breaks at the ends stay);
//  2. every run of spaces becomes one space;
//  3. every carriage return + line feed pair goes, also the pairs that meet only once an inner
//     pair is gone ("\r\r\n\n" vanishes whole); a line break joins its neighbours, it does not
//     become a space;
//  4. every carriage return left goes. A lone line feed stays.
// The result equals repeating each replacement until nothing is left to replace, computed in
// linear time.
std::u32string NormaliseMelodyText(std::u32string_view melodyText);

}  // namespace tecloria::conversion
