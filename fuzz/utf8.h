#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tecloria::fuzz {

// Decodes UTF-8 the way a text box receiving arbitrary bytes would: every well-formed sequence
// gives its code point, and every maximal ill-formed part (a stray continuation byte, a truncated
// sequence, an overlong form, a surrogate, anything above U+10FFFF) gives one U+FFFD.
std::u32string DecodeUtf8Lossy(const std::uint8_t* data, std::size_t size);

// Reads the bytes four at a time, little-endian, as code points of any value (also surrogates
// and values above U+10FFFF); one to three bytes left over at the end are dropped.
std::u32string ReadRawCodePoints(const std::uint8_t* data, std::size_t size);

}  // namespace tecloria::fuzz
