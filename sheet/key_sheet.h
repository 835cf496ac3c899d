#pragma once

// The key sheet: a converted melody written out to be entered on the phone away from the screen.
// A header (the tune's name, its tempo, its counts and the time to enter the part the phone keeps),
// a legend of the keys, and one numbered row per note or rest with its token and its keys. A tune
// longer than the phone keeps ends after the last row kept with a line saying how many are left
// out; asked for the whole melody, the rows after that line follow, marked as not kept. No user
// interface here: the window paints these texts onto pages.

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <guide/guide_steps.h>
#include <guide/melody_check.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tecloria::sheet {

// The name of a tune that did not come with one.
inline constexpr std::string_view kUnnamed = "Melodía";

// The longest token a row quotes whole; a longer one (a rest of many dashes) ends in "…".
inline constexpr std::size_t kTokenLimit = 12;
// The longest name the sheet shows whole, so that its header leaves room for the rows.
inline constexpr std::size_t kNameLimit = 60;

// One note or rest as the user enters it.
struct Row {
    std::size_t number = 0;  // 1 for the tune's first note or rest
    std::size_t token = 0;   // the index of its token among the conversion's tokens
    std::string tokenText;   // the token as typed (UTF-8), cut after kTokenLimit characters
    std::string keys;        // its keys as the key box shows them: "3 8 * (5)"
    bool rest = false;
    bool kept = true;  // the phone keeps it: it is one of the first composer::kCapacity
    bool operator==(const Row&) const = default;
};

// A key and what it does, for the legend: {"1", "do"}, {"(2)", "..."}.
struct LegendEntry {
    std::string key;
    std::string meaning;
    bool operator==(const LegendEntry&) const = default;
};

// Which rows a sheet lists: the ones the phone keeps, or every note and rest of the tune.
enum class SheetRows { Kept, Whole };

struct KeySheet {
    std::string name;  // the tune's name (UTF-8, cut after kNameLimit), kUnnamed when it has none
    int tempo = composer::kDefaultTempo;
    std::size_t notes = 0;
    std::size_t rests = 0;
    guide::KeyCounts counts;  // the guide's counts: presses, long presses, the time to enter them
    std::vector<Row> rows;    // the kept ones, and with SheetRows::Whole those left out after them
    std::size_t kept = 0;     // the notes and rests the phone keeps, at most composer::kCapacity
    std::size_t leftOut = 0;  // the notes and rests after them, listed or not

    // The header's lines and the cut's, in Spanish (UTF-8); the notes, rests and presses counted
    // are those the phone keeps:
    std::string tempoText;   // "Tempo: 125 ppm · 12 notas y 3 silencios"
    std::string countsText;  // the guide's counts: "15 notas y silencios, 40 pulsaciones ..."
    std::string memoryText;  // whether the phone keeps the whole tune, or where it is cut
    std::string cutText;     // the line after the last row the phone keeps; empty when it keeps all

    bool cut() const { return leftOut > 0; }
    // Whether the rows the phone does not keep follow the cut's line.
    bool listsLeftOut() const { return rows.size() > kept; }
};

// The sheet of a tune's steps at `tempo`, named `name` (the name an RTTTL text gave it; empty for
// none), listing the rows `rows` asks for.
KeySheet MakeKeySheet(const guide::GuideSteps& steps, int tempo, std::u32string_view name,
                      SheetRows rows = SheetRows::Kept);
// The same from a conversion that succeeded.
KeySheet MakeKeySheet(conversion::ConversionResult result, int tempo, std::u32string_view name,
                      SheetRows rows = SheetRows::Kept);

// The keys of the composer, each with what it does, the long press last.
const std::vector<LegendEntry>& Legend();

// "Página 1 de 3"
std::string PageText(std::size_t page, std::size_t pages);

}  // namespace tecloria::sheet
