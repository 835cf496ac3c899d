#pragma once

// Fitting a tune to the phone before it is taken: a transposition that brings it into the phone's
// three octaves, in its own key where it can be or with the fewest key presses when the user
// chooses, and the part of it the phone keeps. No user interface here.
//
//   the notes as written ──Fit / Transposed────> symbols of the phone, and remarks on the notes
//                                                that had to be moved into its octaves
//                        ──DefaultTransposition─> the shift (-24 .. +24) to start from: the tune
//                                                in its own key, moved by whole octaves
//                        ──BestTransposition────> the shift with the fewest key presses
//                        ──CostOf───────────────> the notes left outside and the presses of one
//   a tune and a start   ──FromStart / Kept─────> the symbols taken, and of them the phone's 50
//                        ──KeptText─────────────> "El teléfono guarda 50 de 63 notas y silencios:
//                                                de la 1 a la 50"
//
// The tune comes as written (ringtone::Reading::written): its notes may lie in any octave,
// 0 below the phone's first and 4 above its third. A note is taken as the pitch the phone plays
// for it: the composer has no sharp e or b, and plays a sharp e or b as the plain note, so that is
// the note that moves (a reader has spelled an e# of the tune as f already). Moved, each note is
// spelled as the composer writes it: c# d# f# g# a# are its sharps, every other note is plain.
// A note still outside octaves 1 to 3 after the shift is played in the nearest one the phone
// has, the same note an octave or more higher or lower. Rests, lengths and dots stay as they are.
//
// The import dialog, for a reading's notes as written and a start the user chose:
//   int shift = DefaultTransposition(reading.written);      // where "Transponer" starts
//   const auto kept = Kept(reading.written, start);         // what the phone will hold
//   std::string presses = PressesText(CostOf(kept, shift).presses);   // said beside it
//   int fewest = BestTransposition(kept);                   // offered, one click away
//   Fitted fitted = FitFrom(reading.written, shift, start);   // shown, heard and taken
//   std::string line = KeptText(reading.written.size(), start);

#include <composer/composer.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace tecloria::fitting {

// The transpositions offered, in semitones: two octaves down to two octaves up.
inline constexpr int kLowestShift = -24;
inline constexpr int kHighestShift = 24;

// The phone's octaves.
inline constexpr int kLowestOctave = 1;
inline constexpr int kHighestOctave = 3;

// Remarks kept on a fitting; the notes beyond are only counted.
inline constexpr std::size_t kMaxRemarks = 1000;

// A remark on one note of the fitted tune: `symbol` counts from 0 in the symbols given, `text` is
// a Spanish sentence in UTF-8 that names the note as the guide does ("Nota 5").
struct Remark {
    std::size_t symbol = 0;
    std::string text;
    bool operator==(const Remark&) const = default;
};

struct Fitted {
    std::vector<composer::Symbol> symbols;  // one per symbol given, all within the phone's octaves
    std::vector<Remark> remarks;            // the notes placed, in order, the first kMaxRemarks
    std::size_t placed = 0;                 // every note that lay outside after the shift
};

// Moves every note `semitones` up (down when negative) and places what still lies outside the
// phone's octaves in the nearest one, with a remark for each note placed.
Fitted Fit(std::span<const composer::Symbol> symbols, int semitones);

// The part of the tune the import takes: the symbols from `start` (counting from 0) to the end,
// fitted as Fit does, with the remarks numbering and counting the notes as in the whole tune
// (Remark::symbol too), so that they agree with KeptText and with the chosen start.
Fitted FitFrom(std::span<const composer::Symbol> symbols, int semitones, std::size_t start);

// Fit's symbols alone.
std::vector<composer::Symbol> Transposed(std::span<const composer::Symbol> symbols, int semitones);

// The key presses that enter the symbols on the composer from its start, as the converter writes
// them for the symbols' notation; a long press counts as one. The symbols' octaves are the
// phone's (a note outside counts as placed in the nearest of them).
std::size_t KeyPresses(std::span<const composer::Symbol> symbols);

// What one transposition makes of the tune: the notes it leaves outside the phone's octaves, and
// the key presses of what Fit gives for it.
struct Cost {
    std::size_t outside = 0;
    std::size_t presses = 0;
    bool operator==(const Cost&) const = default;
};

Cost CostOf(std::span<const composer::Symbol> symbols, int semitones);

// Of kLowestShift to kHighestShift, the transposition that leaves the fewest notes outside the
// phone's octaves, then the one with the fewest key presses, then the smallest shift, then the
// upward one. 0 for a tune without notes. Takes time in proportion to the tune's length.
int BestTransposition(std::span<const composer::Symbol> symbols);

// Where the fitting starts, the tune kept as the user knows it: of kLowestShift to kHighestShift,
// the transposition that leaves the fewest notes outside the phone's octaves, then a whole number
// of octaves (a shift that is a multiple of 12) over any other, then the smallest shift, then the
// upward one. 0 for a tune that fits as written and for one without notes.
int DefaultTransposition(std::span<const composer::Symbol> written);

// The symbols from `start` (counting from 0) to the end: the part of the tune to take, of which
// the phone keeps the first composer::kCapacity. Empty when `start` is at or past the end.
std::span<const composer::Symbol> FromStart(std::span<const composer::Symbol> symbols,
                                            std::size_t start);

// Of the symbols from `start`, the ones the phone keeps: the first composer::kCapacity.
std::span<const composer::Symbol> Kept(std::span<const composer::Symbol> symbols,
                                       std::size_t start);

// A count of key presses in words: "112 pulsaciones", "1 pulsación".
std::string PressesText(std::size_t presses);

// What the phone keeps of a tune of `total` symbols taken from `start` (counting from 0; a start
// past the end counts as the last symbol), numbered as in the whole tune: "El teléfono guarda 50
// de 63 notas y silencios: de la 1 a la 50", "El teléfono guarda 1 de 63 notas y silencios: la
// 63", "El teléfono guarda toda la melodía: 12 notas y silencios", "La melodía no tiene notas ni
// silencios".
std::string KeptText(std::size_t total, std::size_t start);

}  // namespace tecloria::fitting
