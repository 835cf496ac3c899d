#include <gtest/gtest.h>
#include <ringtone/decoding.h>

#include <optional>
#include <string>
#include <string_view>

#include "midi_bytes.h"

namespace tecloria::ringtone {
namespace {

using ::tecloria::testing::BytesOf;
using namespace std::string_view_literals;

TEST(DecodeText, Utf8OrLatin1WithOrWithoutAMark) {
    struct Case {
        std::string_view bytes;
        std::u32string_view text;
    };
    const Case cases[] = {
        {"Cumple:d=4:c", U"Cumple:d=4:c"},
        {"Melod\xC3\xAD"
         "a",
         U"Melodía"},  // UTF-8
        {"\xEF\xBB\xBFMelod\xC3\xAD"
         "a",
         U"Melodía"},  // UTF-8 after its mark
        {"Melod\xED"
         "a",
         U"Melodía"},  // Latin-1
        {"\xEF\xBB\xBFMelod\xED"
         "a",
         U"Melodía"},                                 // Latin-1 after a UTF-8 mark
        {"\xF0\x9F\x8E\xB5 8e2", U"\U0001F3B5 8e2"},  // beyond the first plane
        {"\xC3", U"\u00C3"},                          // cut short: Latin-1
        {"\xC0\xAF", U"\u00C0\u00AF"},                // overlong: Latin-1
        {"\xED\xA0\x80", U"\u00ED\u00A0\u0080"},      // a surrogate: Latin-1
        {"\xFF\xFE"
         "a\0\xED\0"sv,
         U"aí"},                                            // UTF-16, little end first
        {"\xFE\xFF\0a\xD8\x3C\xDF\xB5"sv, U"a\U0001F3B5"},  // UTF-16, big end first, a pair
        {"\xFF\xFE"
         "a\0\x00\xD8"sv,
         U"a\uFFFD"},  // a lone surrogate
        {"\xFF\xFE"
         "a\0b"sv,
         U"a\uFFFD"},  // an odd byte at the end
        {"", U""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeText(BytesOf(c.bytes)), c.text) << ::testing::PrintToString(c.bytes);
    }
    EXPECT_EQ(DecodeUtf8(BytesOf("\xF4\x90\x80\x80")), std::nullopt);  // beyond U+10FFFF
    EXPECT_EQ(DecodeUtf8(BytesOf("a\xC3\xB1")), U"añ");
}

}  // namespace
}  // namespace tecloria::ringtone
