#pragma once

// Comparing a reading's remarks with a table: each expected remark names its place in the read
// text and a piece of its sentence.

#include <gtest/gtest.h>
#include <ringtone/reading.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tecloria::testing {

struct ExpectedRemark {
    std::size_t position;
    std::size_t length;
    std::string_view saying;  // a piece of the remark's text
};

// The same, placed by a piece of the text: the remark covers the first occurrence of `piece` at
// or after `from` (an empty piece: the empty place at `from`).
struct PlacedRemark {
    std::u32string_view piece;
    std::string_view saying;
    std::size_t from = 0;
};

inline std::vector<ExpectedRemark> Place(std::u32string_view text,
                                         const std::vector<PlacedRemark>& remarks) {
    std::vector<ExpectedRemark> placed;
    for (const PlacedRemark& remark : remarks) {
        const std::size_t at = text.find(remark.piece, remark.from);
        EXPECT_NE(at, std::u32string_view::npos) << "no such piece in the text";
        placed.push_back({at, remark.piece.size(), remark.saying});
    }
    return placed;
}

inline ::testing::AssertionResult RemarksAre(const std::vector<ringtone::Remark>& actual,
                                             const std::vector<ExpectedRemark>& expected) {
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i) {
        same = actual[i].position == expected[i].position &&
               actual[i].length == expected[i].length &&
               actual[i].text.find(expected[i].saying) != std::string::npos;
    }
    if (same) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "remarks:";
    for (const ringtone::Remark& remark : actual) failure << "\n  " << remark;
    failure << "\nexpected:";
    for (const ExpectedRemark& remark : expected) {
        failure << "\n  [" << remark.position << '+' << remark.length << "] ..." << remark.saying
                << "...";
    }
    return failure;
}

// Every remark lies inside the text and says something; they come in the order of their places.
inline ::testing::AssertionResult RemarksPointInside(const ringtone::Reading& reading,
                                                     std::u32string_view text) {
    std::size_t previous = 0;
    for (const ringtone::Remark& remark : reading.remarks) {
        if (remark.position > text.size() || remark.length > text.size() - remark.position ||
            remark.text.empty() || remark.position < previous) {
            return ::testing::AssertionFailure()
                   << "remark " << remark << " in a text of " << text.size() << " characters";
        }
        previous = remark.position;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tecloria::testing
