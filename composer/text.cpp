#include <composer/text.h>

#include <cstdio>

namespace tecloria::composer {
namespace {

// Characters a text cannot show as they stand: controls, the format characters and separators
// that take no room, surrogates, non-characters and values beyond Unicode. A font draws them as
// nothing, or as an empty box that says nothing of what is there.
bool Invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE ||
           c > 0x10FFFF;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (Invisible(c)) {
        // Named by its code instead: "[U+0000]".
        char name[16];
        std::snprintf(name, sizeof name, "[U+%04X]", static_cast<unsigned>(c));
        out += name;
        return;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) AppendUtf8(out, c);
    return out;
}

std::string Excerpt(std::u32string_view piece, std::size_t longest) {
    if (piece.size() <= longest) return ToUtf8(piece);
    return ToUtf8(piece.substr(0, longest)) + "…";
}

}  // namespace tecloria::composer
