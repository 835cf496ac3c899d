#pragma once

// Comparing a reading's remarks with a table: each expected remark names its place in the read
// text and a piece of its sentence.

#include <gtest/gtest.h>
#include <ringtone/reading.h>

#include "melody_symbols.h"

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

// The notes as written are the symbols but for their octaves; a key code and the notation only
// write what the phone has, so theirs are the symbols themselves.
inline ::testing::AssertionResult WrittenBesideTheSymbols(const ringtone::Reading& reading) {
    if (reading.written.size() != reading.symbols.size()) {
        return ::testing::AssertionFailure() << reading.written.size() << " notes as written for "
                                             << reading.symbols.size() << " symbols";
    }
    for (std::size_t i = 0; i < reading.symbols.size(); ++i) {
        composer::Symbol written = reading.written[i];
        const bool sameOctave = written.octave == reading.symbols[i].octave;
        written.octave = reading.symbols[i].octave;
        if (written != reading.symbols[i] ||
            (!sameOctave && reading.format != ringtone::Format::Rtttl)) {
            return ::testing::AssertionFailure() << "symbol " << i << ": " << reading.symbols[i]
                                                 << " written as " << reading.written[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// One row of a reader's table: the text, the notation it becomes, its remarks.
struct ReadingCase {
    std::u32string_view text;
    std::u32string_view notation;
    std::vector<PlacedRemark> remarks = {};
};

// Reads the row's text and compares: format, notation, the symbols the notation means, remarks.
template <typename Read>
void CheckReading(const ReadingCase& c, Read read, ringtone::Format format) {
    SCOPED_TRACE(::testing::PrintToString(std::u32string(c.text)));
    const ringtone::Reading reading = read(c.text);
    EXPECT_EQ(reading.format, format);
    EXPECT_EQ(reading.notation, c.notation);
    EXPECT_EQ(reading.symbols, SymbolsOfMelody(c.notation));
    EXPECT_EQ(reading.tempo.has_value(), format == ringtone::Format::Rtttl);
    EXPECT_TRUE(RemarksAre(reading.remarks, Place(c.text, c.remarks)));
    EXPECT_TRUE(RemarksPointInside(reading, c.text));
    EXPECT_TRUE(WrittenBesideTheSymbols(reading));
}

}  // namespace tecloria::testing
