#pragma once

// A model of the phone's melody composer, written from how the composer behaves and not from the
// converter: it replays keypad presses into the symbols the phone would hold, and it reads a
// well-formed melody into the symbols it means. A test compares the two.
//
// The composer starts at duration 1/4 and octave 1. A note key (1 to 7: c d e f g a b) adds that
// note with the current duration and octave; a long press adds it dotted; 0 adds a rest of the
// current duration. 8 and 9 make the symbol just added one step shorter or longer (1, 2, 4, 8, 16,
// 32); on a note they also set the current duration, on a rest they change only that rest. * moves
// the note just added to the next octave (1, 2, 3, then 1) and sets the current octave. # makes the
// note just added sharp. Neither dot nor sharp carries over to the next note.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tecloria::testing {

struct ComposedSymbol {
    bool rest = false;
    char32_t letter = 0;  // a to g; 0 for a rest
    int octave = 0;       // 1 to 3; 0 for a rest
    int duration = 0;     // 1, 2, 4, 8, 16 or 32: the symbol lasts 1/duration
    bool dotted = false;
    bool sharp = false;
    bool operator==(const ComposedSymbol&) const = default;
};

// Replays a key sequence ("1 8 * # (2) 0 9 ") on the composer. Throws std::invalid_argument on
// text that is not key presses (every press is its key and one space, a long press "(2) "), and on
// a key that has nothing to act on: 8, 9, * or # before any symbol, * or # after a rest, # on a
// note that is already sharp, 8 beyond 1/32 or 9 beyond a whole note.
std::vector<ComposedSymbol> ReplayKeys(std::u32string_view keys);

// Reads a well-formed melody into the symbols it means, without the converter. Tokens have the
// shapes D N O, D # N O, D . N O, D . # N O and D - (D one of 1 2 4 8 16 32, N one of a to g,
// O one of 1 2 3). They are separated by runs of spaces and CR LF line breaks; a run between two
// tokens must hold a space, or the line break would join them ("8c1 \r\n8d1" is two notes). Runs
// at the start and at the end may be anything of that kind. Throws std::invalid_argument on any
// other text.
std::vector<ComposedSymbol> SymbolsOfMelody(std::u32string_view melody);

// The symbol in the melody notation: "8.#f2", "16-".
std::string ToNotation(const ComposedSymbol& symbol);

std::ostream& operator<<(std::ostream& os, const ComposedSymbol& symbol);
void PrintTo(const ComposedSymbol& symbol, std::ostream* os);

}  // namespace tecloria::testing
