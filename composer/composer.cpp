/*
 * Turns keypad presses into notes and rests, and those into pitch, length and written notation.
 * Composer::Press appends a symbol or edits the last one, while the current duration and octave
 * carry over between notes. ReplayKeys parses a key text, feeds it to Press one key at a time and
 * turns a refused press into an exception. WriteSymbol writes into fixed buffers of eight
 * characters, so its callers must first check the symbol with IsComposerSymbol.
 */
#include <composer/composer.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace tecloria::composer {
namespace {

// Indexed by key minus '1', so the order of the letters is the keypad's layout.
constexpr std::u32string_view kNoteLetters = U"cdefgab";  // on keys 1 to 7

const char* WhyNot(PressResult result) {
    switch (result) {
        case PressResult::NothingToActOn:
            return "a key with nothing to act on";
        case PressResult::NoShorter:
            return "no shorter duration";
        case PressResult::NoLonger:
            return "no longer duration";
        case PressResult::AlreadySharp:
            return "a second sharp on one note";
        case PressResult::NotAKey:
            return "a character that is no key";
        case PressResult::Entered:
            break;
    }
    return "";
}

[[noreturn]] void Reject(const std::string& what, std::size_t position) {
    throw std::invalid_argument(what + " at position " + std::to_string(position));
}

}  // namespace

// The strict comparison keeps the earlier, slower tempo on a tie: 90 is 10 away from both 80 and
// 100 and gives 80.
int NearestTempo(int beatsPerMinute) {
    int best = kTempos.front();
    for (const int tempo : kTempos) {
        if (std::abs(tempo - beatsPerMinute) < std::abs(best - beatsPerMinute)) best = tempo;
    }
    return best;
}

// Every refusal returns before anything is changed, which is what leaves the composer as it was.
PressResult Composer::Press(char32_t key, bool longPress) {
    if (key >= U'1' && key <= U'7') {
        Symbol note;
        note.letter = kNoteLetters[key - U'1'];
        note.octave = currentOctave_;
        note.duration = currentDuration_;
        note.dotted = longPress;
        symbols_.push_back(note);
        return PressResult::Entered;
    }
    const bool isKey = (key >= U'0' && key <= U'9') || key == U'*' || key == U'#';
    if (!isKey) return PressResult::NotAKey;
    // Note keys have returned by now, so a long press here is of 0, 8, 9, * or #.
    if (longPress) return PressResult::NothingToActOn;
    // Handled before the check for an empty melody, because a rest may be the first symbol.
    if (key == U'0') {
        Symbol rest;
        rest.rest = true;
        rest.duration = currentDuration_;
        symbols_.push_back(rest);
        return PressResult::Entered;
    }
    if (symbols_.empty()) return PressResult::NothingToActOn;
    Symbol& last = symbols_.back();
    switch (key) {
        case U'8':
        case U'9': {
            if (key == U'8' && last.duration == 32) return PressResult::NoShorter;
            if (key == U'9' && last.duration == 1) return PressResult::NoLonger;
            last.duration = key == U'8' ? last.duration * 2 : last.duration / 2;
            // After "1 0 8 " the rest is an eighth, but the next note is a quarter again like the
            // first.
            if (!last.rest) currentDuration_ = last.duration;
            return PressResult::Entered;
        }
        case U'*':
            if (last.rest) return PressResult::NothingToActOn;
            // 1 gives 2, 2 gives 3, and 3 % 3 + 1 gives 1.
            last.octave = last.octave % 3 + 1;
            currentOctave_ = last.octave;
            return PressResult::Entered;
        default:  // '#'
            if (last.rest) return PressResult::NothingToActOn;
            if (last.sharp) return PressResult::AlreadySharp;
            last.sharp = true;
            return PressResult::Entered;
    }
}

// Presses take effect as they are read: when a later one throws, the earlier ones stay entered in
// the composer.
void ReplayKeys(Composer& composer, std::u32string_view keys) {
    std::size_t i = 0;
    while (i < keys.size()) {
        const std::size_t start = i;
        bool longPress = false;
        char32_t key = keys[i];
        if (key == U'(') {
            // A long press: "(", a note key, ")".
            if (i + 2 >= keys.size() || keys[i + 2] != U')') Reject("an unclosed long press", i);
            longPress = true;
            key = keys[i + 1];
            i += 3;
        } else {
            ++i;
        }
        // The last press needs its space too: "1 " is accepted, "1" is rejected at position 0. An
        // empty text enters nothing.
        if (i >= keys.size() || keys[i] != U' ') Reject("a key not followed by one space", start);
        ++i;
        const PressResult result = composer.Press(key, longPress);
        if (result != PressResult::Entered) Reject(WhyNot(result), start);
    }
}

std::vector<Symbol> ReplayKeys(std::u32string_view keys) {
    Composer composer;
    ReplayKeys(composer, keys);
    return composer.symbols();
}

// For c#1 the sum is 60 + 12 + 0 + 1 = 73, four semitones above A4, so about 554.37 Hz. An unknown
// letter counts as c.
double FrequencyOf(const Symbol& symbol) {
    if (symbol.rest) return 0.0;
    const bool sharp = symbol.sharp && symbol.letter != U'e' && symbol.letter != U'b';
    // MIDI numbering: C5, where octave 1 starts, is 72; A4 = 69 is 440 Hz.
    const int midi =
        60 + 12 * symbol.octave + std::max(SemitoneOf(symbol.letter), 0) + (sharp ? 1 : 0);
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

double SecondsOf(const Symbol& symbol, int tempo) {
    // A whole note is four beats of 60 / tempo seconds, hence 240. A quarter at 125 lasts 240 /
    // 500 = 0.48 s, dotted 0.72 s.
    const double seconds = 240.0 / (static_cast<double>(tempo) * symbol.duration);
    return symbol.dotted ? seconds * 1.5 : seconds;
}

namespace {

// Writes the symbol's notation at `out` and returns the end; the caller gives room enough.
template <typename Char>
Char* WriteSymbol(const Symbol& symbol, Char* out) {
    // Writes two digits at most, enough for durations up to 32. The longest symbol, such as
    // "16.#f2", takes six characters, seven with the space NotationOf puts before it.
    auto number = [&out](int value) {
        if (value >= 10) *out++ = static_cast<Char>('0' + value / 10 % 10);
        *out++ = static_cast<Char>('0' + value % 10);
    };
    number(symbol.duration);
    if (symbol.rest) {
        *out++ = static_cast<Char>('-');
        return out;
    }
    if (symbol.dotted) *out++ = static_cast<Char>('.');
    if (symbol.sharp) *out++ = static_cast<Char>('#');
    *out++ = static_cast<Char>(symbol.letter);
    number(symbol.octave);
    return out;
}

// A symbol of the composer: what Composer::Press and the notation can hold.
bool IsComposerSymbol(const Symbol& symbol) {
    // These limits keep WriteSymbol within its buffer. They are wider than what Press enters: a
    // duration of 3 or an octave of 9 passes.
    const bool duration = symbol.duration >= 1 && symbol.duration <= 32;
    if (symbol.rest) return duration;
    return duration && symbol.letter >= U'a' && symbol.letter <= U'g' && symbol.octave >= 0 &&
           symbol.octave <= 9;
}

}  // namespace

std::string ToNotation(const Symbol& symbol) {
    if (!IsComposerSymbol(symbol)) {
        // Only a broken symbol made by hand: shown plainly, for a test's message.
        std::string text = std::to_string(symbol.duration);
        if (symbol.rest) return text + "-";
        if (symbol.dotted) text += '.';
        if (symbol.sharp) text += '#';
        text += "<U+" + std::to_string(static_cast<unsigned long>(symbol.letter)) + ">";
        return text + std::to_string(symbol.octave);
    }
    char text[8];
    return std::string(text, WriteSymbol(symbol, text));
}

std::u32string NotationOf(const std::vector<Symbol>& symbols) {
    std::u32string notation;
    notation.reserve(symbols.size() * 6);
    for (const Symbol& symbol : symbols) {
        // One symbol outside the limits discards the text so far and rewrites the whole melody
        // through ToNotation, which can show both kinds.
        if (!IsComposerSymbol(symbol)) {
            notation.clear();
            for (const Symbol& s : symbols) {
                if (!notation.empty()) notation += U' ';
                for (const char c : ToNotation(s)) notation += static_cast<unsigned char>(c);
            }
            return notation;
        }
        char32_t text[8];
        char32_t* end = text;
        if (!notation.empty()) *end++ = U' ';
        end = WriteSymbol(symbol, end);
        notation.append(text, end);
    }
    return notation;
}

std::ostream& operator<<(std::ostream& os, const Symbol& symbol) {
    return os << ToNotation(symbol);
}

int SemitoneOf(char32_t letter) {
    switch (letter) {
        case U'c':
            return 0;
        case U'd':
            return 2;
        case U'e':
            return 4;
        case U'f':
            return 5;
        case U'g':
            return 7;
        case U'a':
            return 9;
        case U'b':
            return 11;
        default:
            return -1;
    }
}

Spelling SpellingOf(int semitone) {
    static constexpr std::array<Spelling, 12> kSpellings{{{U'c', false},
                                                          {U'c', true},
                                                          {U'd', false},
                                                          {U'd', true},
                                                          {U'e', false},
                                                          {U'f', false},
                                                          {U'f', true},
                                                          {U'g', false},
                                                          {U'g', true},
                                                          {U'a', false},
                                                          {U'a', true},
                                                          {U'b', false}}};
    // In C++ the remainder of a negative number is not positive, so 12 is added and the remainder
    // taken again: -1 gives 11, b, and 13 gives 1, c sharp.
    return kSpellings[static_cast<std::size_t>(((semitone % 12) + 12) % 12)];
}

}  // namespace tecloria::composer
