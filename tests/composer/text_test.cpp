// Pieces of a melody as the program's texts quote them.

#include <composer/text.h>
#include <gtest/gtest.h>

namespace tecloria::composer {
namespace {

struct Utf8Case {
    std::u32string_view text;
    std::string_view utf8;
};

TEST(ToUtf8, EncodesWhatCanBeShownAndMarksTheRest) {
    const Utf8Case cases[] = {
        {U"", ""},
        {U"8#f2", "8#f2"},
        {U"melodía «ñ»",
         "melod\xC3\xAD"
         "a \xC2\xAB\xC3\xB1\xC2\xBB"},
        {U"\u20AC", "\xE2\x82\xAC"},
        {U"\U0001F3B5", "\xF0\x9F\x8E\xB5"},
        // A line break inside a token, a tab, DEL, NUL, a C1 control, a zero-width space, the
        // byte order mark: not shown as they stand, but named so that a reader sees them.
        {U"8c1\n8d1", "8c1[U+000A]8d1"},
        {U"\t\x7F", "[U+0009][U+007F]"},
        {std::u32string_view(U"a\0b", 3), "a[U+0000]b"},
        {U"\u0085\u200B\uFEFF", "[U+0085][U+200B][U+FEFF]"},
        // The replacement character is seen, and kept.
        {U"\uFFFD", "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToUtf8(c.text), c.utf8);
    EXPECT_EQ(ToUtf8(std::u32string(1, char32_t{0xD800})), "[U+D800]");  // a surrogate
    EXPECT_EQ(ToUtf8(std::u32string(1, char32_t{0x110000})), "[U+110000]");
    EXPECT_EQ(ToUtf8(std::u32string(1, char32_t{0xFFFF})), "[U+FFFF]");
}

TEST(Excerpt, CutsLongPiecesWithAnEllipsis) {
    EXPECT_EQ(Excerpt(U"16.#f2", 6), "16.#f2");
    EXPECT_EQ(Excerpt(U"16.#f2x", 6), "16.#f2…");
    EXPECT_EQ(Excerpt(U"ñññ", 2), "\xC3\xB1\xC3\xB1…");
    EXPECT_EQ(Excerpt(U"", 0), "");
}

}  // namespace
}  // namespace tecloria::composer
