/*
 * Turns raw bytes into code points, trying the strict readings before the lenient one. DecodeText
 * lets a byte order mark decide; without a UTF-16 mark it tries DecodeUtf8, which rejects the
 * whole input at the first malformed sequence, and then falls back on DecodeLatin1, which accepts
 * every byte. The UTF-16 reader does not fail either: it puts U+FFFD where a surrogate has no
 * partner.
 */
#include <ringtone/decoding.h>

#include <cstdint>

namespace tecloria::ringtone {
namespace {

std::uint8_t At(std::span<const std::byte> bytes, std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

bool StartsWith(std::span<const std::byte> bytes, std::initializer_list<std::uint8_t> mark) {
    if (bytes.size() < mark.size()) return false;
    std::size_t i = 0;
    for (const std::uint8_t b : mark) {
        if (At(bytes, i++) != b) return false;
    }
    return true;
}

std::u32string DecodeUtf16(std::span<const std::byte> bytes, bool littleEndian) {
    std::u32string text;
    text.reserve(bytes.size() / 2);
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = At(bytes, i);
        const auto b = At(bytes, i + 1);
        return littleEndian ? static_cast<char32_t>(a | (b << 8))
                            : static_cast<char32_t>((a << 8) | b);
    };
    const std::size_t units = bytes.size() / 2;
    for (std::size_t u = 0; u < units; ++u) {
        const char32_t c = unit(u * 2);
        if (c >= 0xD800 && c <= 0xDBFF && u + 1 < units) {
            const char32_t low = unit((u + 1) * 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++u
                // steps over the low half, which is already used.
                text += 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++u;
                continue;
            }
        }
        // Only the lone half is replaced. The unit after it is read afresh on the next turn, so a
        // good character behind a broken pair survives.
        text += c >= 0xD800 && c <= 0xDFFF ? U'\uFFFD' : c;
    }
    if (bytes.size() % 2 != 0) text += U'\uFFFD';
    return text;
}

}  // namespace

std::optional<std::u32string> DecodeUtf8(std::span<const std::byte> bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t lead = At(bytes, i);
        if (lead < 0x80) {
            text += static_cast<char32_t>(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;
        // C0 and C1 could only begin overlong forms, so they end in the rejection below together
        // with stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (n - i < length) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const std::uint8_t next = At(bytes, i + k);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // E0 80 80 has the right shape but gives 0, under the 0x800 that a three-byte form must
        // reach, so it is refused as overlong.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        text += c;
        i += length;
    }
    return text;
}

std::u32string DecodeLatin1(std::span<const std::byte> bytes) {
    std::u32string text(bytes.size(), U'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) text[i] = At(bytes, i);
    return text;
}

std::u32string DecodeText(std::span<const std::byte> bytes) {
    if (StartsWith(bytes, {0xFF, 0xFE})) return DecodeUtf16(bytes.subspan(2), true);
    if (StartsWith(bytes, {0xFE, 0xFF})) return DecodeUtf16(bytes.subspan(2), false);
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) bytes = bytes.subspan(3);
    if (std::optional<std::u32string> text = DecodeUtf8(bytes)) return std::move(*text);
    return DecodeLatin1(bytes);
}

}  // namespace tecloria::ringtone
