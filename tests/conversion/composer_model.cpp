/*
 * Turns two kinds of text, keypad presses and melody notation, into lists of the same symbol type,
 * so that the lists can be compared field by field. ReplayKeys carries a current duration and
 * octave from press to press and edits the last entry of its list, while SymbolsOfMelody cuts its
 * text into tokens and ReadToken reads each one with no state from the others. Input that breaks a
 * rule ends in Reject, whose exception gives an offset into the text, so a caller never gets a
 * partial list. ToNotation goes the other way, from a symbol to text.
 */
#include "composer_model.h"

#include <stdexcept>

namespace tecloria::testing {
namespace {

// The order matters: ReplayKeys indexes this by key minus '1', so key 4 gives 'f'. ReadToken uses
// it only to test membership.
constexpr std::u32string_view kNoteLetters = U"cdefgab";  // on keys 1 to 7

[[noreturn]] void Reject(const std::string& what, std::size_t position) {
    throw std::invalid_argument(what + " at position " + std::to_string(position));
}

ComposedSymbol& LastSymbol(std::vector<ComposedSymbol>& symbols, std::size_t position) {
    if (symbols.empty()) Reject("a duration, octave or sharp key before any symbol", position);
    return symbols.back();
}

// Looks at the very last symbol and does not search back past a rest, so "1 0 * " is rejected.
ComposedSymbol& LastNote(std::vector<ComposedSymbol>& symbols, std::size_t position) {
    ComposedSymbol& last = LastSymbol(symbols, position);
    if (last.rest) Reject("an octave or sharp key after a rest", position);
    return last;
}

bool IsKeyDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

std::vector<ComposedSymbol> ReplayKeys(std::u32string_view keys) {
    std::vector<ComposedSymbol> symbols;
    // Kept apart from the last symbol's duration, because the two differ once a rest is changed:
    // in "1 8 0 9 2 " the rest goes from 8 to 4, yet the next note is an 8 again.
    int currentDuration = 4;
    int currentOctave = 1;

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
        // The bound is tested first because a press may end the text; even the last press needs
        // its space.
        if (i >= keys.size() || keys[i] != U' ') Reject("a key not followed by one space", start);
        ++i;

        if (key >= U'1' && key <= U'7') {
            ComposedSymbol note;
            note.letter = kNoteLetters[key - U'1'];
            note.octave = currentOctave;
            note.duration = currentDuration;
            note.dotted = longPress;
            symbols.push_back(note);
            continue;
        }
        if (longPress) Reject("a long press of a key that is no note key", start);
        switch (key) {
            case U'0': {
                ComposedSymbol rest;
                rest.rest = true;
                rest.duration = currentDuration;
                symbols.push_back(rest);
                break;
            }
            case U'8':
            case U'9': {
                ComposedSymbol& last = LastSymbol(symbols, start);
                const int duration = key == U'8' ? last.duration * 2 : last.duration / 2;
                // Doubling 32 gives 64 and halving 1 gives 0 in integer division, so both ends of
                // the scale fail here before the symbol is changed.
                if (duration < 1 || duration > 32) Reject("no shorter or longer duration", start);
                last.duration = duration;
                if (!last.rest) currentDuration = duration;
                break;
            }
            case U'*': {
                ComposedSymbol& note = LastNote(symbols, start);
                // Maps 1 to 2, 2 to 3 and 3 back to 1.
                note.octave = note.octave % 3 + 1;
                currentOctave = note.octave;
                break;
            }
            case U'#': {
                ComposedSymbol& note = LastNote(symbols, start);
                if (note.sharp) Reject("a second sharp on one note", start);
                note.sharp = true;
                break;
            }
            default:
                Reject(IsKeyDigit(key) ? "a key the composer lacks" : "a character that is no key",
                       start);
        }
    }
    return symbols;
}

namespace {

// Reads one token of the notation, or throws.
ComposedSymbol ReadToken(std::u32string_view token, std::size_t position) {
    ComposedSymbol symbol;
    std::size_t i = 0;
    // The two-digit durations are tried first, or the "1" of "16" would be taken for a whole note.
    if (token.substr(0, 2) == U"16" || token.substr(0, 2) == U"32") {
        symbol.duration = token[0] == U'1' ? 16 : 32;
        i = 2;
    } else if (!token.empty() &&
               (token[0] == U'1' || token[0] == U'2' || token[0] == U'4' || token[0] == U'8')) {
        symbol.duration = static_cast<int>(token[0] - U'0');
        i = 1;
    } else {
        Reject("a token without a duration", position);
    }
    // Must match the whole remainder, so "4.-" is no rest. Letter and octave stay 0, as in a
    // replayed rest, which equality depends on.
    if (token.substr(i) == U"-") {
        symbol.rest = true;
        return symbol;
    }
    if (i < token.size() && token[i] == U'.') {
        symbol.dotted = true;
        ++i;
    }
    if (i < token.size() && token[i] == U'#') {
        symbol.sharp = true;
        ++i;
    }
    // Exactly a letter and an octave must remain, which also keeps the reads below in bounds.
    // "16.#f2" gets here with i = 4 and size 6; "8#.f2" stops at i = 2 with size 5 and is
    // rejected, as the dot must precede the sharp.
    if (token.size() != i + 2) Reject("a token of the wrong shape", position);
    if (kNoteLetters.find(token[i]) == std::u32string_view::npos) {
        Reject("a token without a note letter", position);
    }
    if (token[i + 1] < U'1' || token[i + 1] > U'3') Reject("a token without an octave", position);
    symbol.letter = token[i];
    symbol.octave = static_cast<int>(token[i + 1] - U'0');
    return symbol;
}

}  // namespace

std::vector<ComposedSymbol> SymbolsOfMelody(std::u32string_view melody) {
    std::vector<ComposedSymbol> symbols;
    std::size_t i = 0;
    while (true) {
        bool sawSpace = false;
        while (i < melody.size()) {
            if (melody[i] == U' ') {
                sawSpace = true;
                ++i;
            } else if (melody.substr(i, 2) == U"\r\n") {
                i += 2;
            } else {
                break;
            }
        }
        // Tested before the joined-token check, so a melody may end in a line break without a
        // space.
        if (i == melody.size()) return symbols;
        if (!symbols.empty() && !sawSpace) Reject("two tokens joined by a line break", i);
        // A '\r' without '\n' is not skipped above; at the start of a token it gives length 0,
        // which ReadToken rejects, so the loop cannot stall.
        const std::size_t end = melody.find_first_of(U" \r", i);
        const std::size_t length = (end == std::u32string_view::npos ? melody.size() : end) - i;
        symbols.push_back(ReadToken(melody.substr(i, length), i));
        i += length;
    }
}

std::string ToNotation(const ComposedSymbol& symbol) {
    std::string text = std::to_string(symbol.duration);
    if (symbol.rest) return text + "-";
    if (symbol.dotted) text += '.';
    if (symbol.sharp) text += '#';
    // Only a to g are narrowed to char; other values, such as the 0 of a default symbol, are
    // written as a number so that they remain visible in a message.
    if (symbol.letter >= U'a' && symbol.letter <= U'g') {
        text += static_cast<char>(symbol.letter);
    } else {
        text += "<U+" + std::to_string(static_cast<unsigned long>(symbol.letter)) + ">";
    }
    return text + std::to_string(symbol.octave);
}

std::ostream& operator<<(std::ostream& os, const ComposedSymbol& symbol) {
    return os << ToNotation(symbol);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ComposedSymbol.
void PrintTo(const ComposedSymbol& symbol, std::ostream* os) { *os << symbol; }

}  // namespace tecloria::testing
