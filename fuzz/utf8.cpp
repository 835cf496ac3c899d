#include "utf8.h"

namespace tecloria::fuzz {
namespace {

constexpr char32_t kReplacement = U'\uFFFD';

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::u32string DecodeUtf8Lossy(const std::uint8_t* data, std::size_t size) {
    std::u32string out;
    out.reserve(size);
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = data[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The length of the sequence and the range its second byte must lie in, which rules out
        // overlong forms, surrogates and values above U+10FFFF.
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        char32_t value = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // A continuation byte, or a lead byte that never starts a sequence.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t n = 1;
        for (; n < length && i + n < size; ++n) {
            const std::uint8_t b = data[i + n];
            const bool valid = n == 1 ? (b >= low && b <= high) : IsContinuation(b);
            if (!valid) break;
            value = (value << 6) | (b & 0x3F);
        }
        out.push_back(n == length ? value : kReplacement);
        i += n;  // an ill-formed part ends before the byte that broke it
    }
    return out;
}

std::u32string ReadRawCodePoints(const std::uint8_t* data, std::size_t size) {
    std::u32string out;
    out.reserve(size / 4);
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        out.push_back(static_cast<char32_t>(data[i]) | static_cast<char32_t>(data[i + 1]) << 8 |
                      static_cast<char32_t>(data[i + 2]) << 16 |
                      static_cast<char32_t>(data[i + 3]) << 24);
    }
    return out;
}

}  // namespace tecloria::fuzz
