/*
 * Pins down how remark texts are made ready for display and how remarks are gathered. Quote turns
 * a piece of the input into a short printable string, and a RemarkList collects remarks in any
 * order, then hands them to a Reading sorted by position. One list serves three rounds here, so
 * each MoveInto has to leave it empty with its count of dropped remarks back at zero.
 */
#include <composer/composer.h>
#include <gtest/gtest.h>
#include <ringtone/reading.h>

#include <string>
#include <string_view>

#include "melody_symbols.h"
#include "reading_expectations.h"

namespace tecloria::ringtone {
namespace {

TEST(Quote, ShortAndPrintable) {
    struct Case {
        std::u32string_view piece;
        std::string_view quoted;
    };
    // Twelve characters pass whole and a thirteenth turns into the ellipsis. The explicit lengths
    // keep a trailing NUL in the piece, which a plain literal would lose.
    const Case cases[] = {
        {U"", ""},
        {U"x", "x"},
        {U"ñ€\U0001F3B5", "ñ€\U0001F3B5"},
        {U"123456789012", "123456789012"},
        {U"1234567890123", "123456789012…"},
        // Controls, surrogates and values beyond Unicode cannot be shown as they are: named.
        {U"a\tb\x7F", "a[U+0009]b[U+007F]"},
        {std::u32string_view(U"\xD800\x110000", 2), "[U+D800][U+110000]"},
        {std::u32string_view(U"8c\0", 3), "8c[U+0000]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Quote(c.piece), c.quoted);
}

TEST(RemarkList, OrdersByPlaceAndKeepsOnlyTheFirstThousand) {
    RemarkList list;
    list.Add(9, 1, "later");
    list.Add(2, 3, "first");
    list.Add(9, 0, "later, found second");
    Reading reading;
    list.MoveInto(reading);
    EXPECT_TRUE(::tecloria::testing::RemarksAre(
        reading.remarks, {{2, 3, "first"}, {9, 1, "later"}, {9, 0, "later, found second"}}));
    EXPECT_EQ(reading.remarksLeftOut, 0u);

    // Positions fall from kMaxRemarks + 5 to 1, so the five dropped are the last added, at 5 to 1,
    // although they would sort first.
    for (std::size_t i = 0; i < kMaxRemarks + 5; ++i) list.Add(kMaxRemarks + 5 - i, 1, "r");
    EXPECT_TRUE(list.full());
    list.MoveInto(reading);
    EXPECT_EQ(reading.remarks.size(), kMaxRemarks);
    EXPECT_EQ(reading.remarksLeftOut, 5u);
    EXPECT_EQ(reading.remarks.front().position, 6u);  // the first thousand added, in order

    // A sentence put together by a function is put together only while it is kept.
    int made = 0;
    for (std::size_t i = 0; i < kMaxRemarks + 5; ++i) {
        list.Add(i, 1, [&made] { return std::to_string(++made); });
    }
    list.MoveInto(reading);
    EXPECT_EQ(made, static_cast<int>(kMaxRemarks));
    EXPECT_EQ(reading.remarks.back().text, std::to_string(kMaxRemarks));
    EXPECT_EQ(reading.remarksLeftOut, 5u);
}

}  // namespace
}  // namespace tecloria::ringtone
