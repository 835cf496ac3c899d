#pragma once

// The phone's keypad melody composer: what a sequence of key presses enters, and how the entered
// symbols sound. No user interface here.
//
//   key presses ──Composer::Press / ReplayKeys──> symbols (notes and rests)
//   a symbol    ──FrequencyOf──> pitch in hertz
//               ──SecondsOf────> length at a tempo
//               ──ToNotation───> "8.#f2", "16-"   (NotationOf: a whole melody)
//
// The composer starts at duration 1/4 and octave 1. A note key (1 to 7: c d e f g a b) adds that
// note with the current duration and octave; a long press adds it dotted; 0 adds a rest of the
// current duration. 8 and 9 make the symbol just added one step shorter or longer (1, 2, 4, 8, 16,
// 32); on a note they also set the current duration, on a rest they change only that rest. * moves
// the note just added to the next octave (1, 2, 3, then 1) and sets the current octave. # makes the
// note just added sharp. Neither dot nor sharp carries over to the next note.

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tecloria::composer {

struct Symbol {
    bool rest = false;
    char32_t letter = 0;  // a to g; 0 for a rest
    int octave = 0;       // 1 to 3 on the phone (a tune as written may lie beyond); 0 for a rest
    int duration = 4;     // 1, 2, 4, 8, 16 or 32: the symbol lasts 1/duration
    bool dotted = false;
    bool sharp = false;
    bool operator==(const Symbol&) const = default;
};

// The most symbols (notes and rests) one melody of the phone holds.
inline constexpr std::size_t kCapacity = 50;

// The tempos the composer offers, in beats (quarter notes) per minute, and the one most published
// tunes use.
inline constexpr std::array<int, 9> kTempos{40, 50, 63, 80, 100, 125, 160, 200, 250};
inline constexpr int kDefaultTempo = 125;

// The tempo of kTempos nearest to any number of beats per minute (the slower one on a tie).
int NearestTempo(int beatsPerMinute);

// What one key press did.
enum class PressResult {
    Entered,         // the press added or changed a symbol
    NothingToActOn,  // 8, 9, * or # before any symbol; * or # on a rest; a long press of no note
    NoShorter,       // 8 on a 1/32
    NoLonger,        // 9 on a whole
    AlreadySharp,    // # on a note that is sharp already
    NotAKey,         // no key of the composer
};

// The composer, one key press at a time. A press that does nothing leaves it as it was.
class Composer {
public:
    // `key` is '0' to '9', '*' or '#'; `longPress` holds the key down (a dotted note).
    PressResult Press(char32_t key, bool longPress = false);

    const std::vector<Symbol>& symbols() const { return symbols_; }
    // Makes room for this many symbols at once, for a long key sequence.
    void reserve(std::size_t symbols) { symbols_.reserve(symbols); }
    // Hands over the symbols entered, leaving the composer empty.
    std::vector<Symbol> TakeSymbols() { return std::move(symbols_); }
    int currentDuration() const { return currentDuration_; }
    int currentOctave() const { return currentOctave_; }

private:
    std::vector<Symbol> symbols_;
    int currentDuration_ = 4;
    int currentOctave_ = 1;
};

// Replays a key sequence as the converter writes it ("1 8 * # (2) 0 9 ": every press its key and
// one space, a long press the key in parentheses and one space) from the composer's start. Throws
// std::invalid_argument on text that is not such key presses and on a press that does nothing.
std::vector<Symbol> ReplayKeys(std::u32string_view keys);

// The same, pressed on `composer` from where it stands; positions in a message count from the
// start of `keys`.
void ReplayKeys(Composer& composer, std::u32string_view keys);

// Semitones above c of a note letter (c 0, d 2 ... b 11); -1 for anything else.
int SemitoneOf(char32_t letter);

// How the composer writes the note `semitone` (0 to 11) semitones above c: its sharps are those of
// c, d, f, g and a, every other note is plain.
struct Spelling {
    char32_t letter;
    bool sharp;
};
Spelling SpellingOf(int semitone);

// The pitch of a note in hertz, equal temperament with A4 = 440 Hz: octave 1 starts at C5
// (523.25 Hz), so a1 is 880 Hz. The composer has no sharp e or b: they sound as plain e and b.
// 0 for a rest.
double FrequencyOf(const Symbol& symbol);

// How long a symbol lasts at `tempo` beats per minute: 240 / (tempo x duration) seconds, half as
// long again when dotted.
double SecondsOf(const Symbol& symbol, int tempo);

// The symbol in the melody notation: "8.#f2", "16-".
std::string ToNotation(const Symbol& symbol);

// A melody's symbols in the notation: one line of tokens separated by single spaces.
std::u32string NotationOf(const std::vector<Symbol>& symbols);

std::ostream& operator<<(std::ostream& os, const Symbol& symbol);

}  // namespace tecloria::composer
