#include <fitting/fit.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>

namespace tecloria::fitting {
namespace {

using composer::Symbol;

// Far beyond any tune read, near enough that twelve times it and a shift stay well inside an int.
constexpr int kFarthestOctave = 1000;

// The pitch the phone plays for a note, in semitones from c of octave 0: a sharp e or b sounds as
// the plain note.
int PitchOf(const Symbol& note) {
    const int semitone = std::max(composer::SemitoneOf(note.letter), 0);
    const bool sharp = note.sharp && note.letter != U'e' && note.letter != U'b';
    const int octave = std::clamp(note.octave, -kFarthestOctave, kFarthestOctave);
    return 12 * octave + semitone + (sharp ? 1 : 0);
}

int FloorDiv12(int pitch) { return pitch >= 0 ? pitch / 12 : -((11 - pitch) / 12); }

// The duration's step among 1, 2, 4, 8, 16 and 32: what 8 and 9 move along.
int LevelOf(int duration) {
    return std::countr_zero(static_cast<unsigned>(std::clamp(duration, 1, 32)));
}

// How often * is pressed to go from one of the phone's octaves to another: 1, 2, 3, then 1.
int OctaveSteps(int from, int to) { return (to - from + 3) % 3; }

// The key presses that do not depend on a transposition: a note key or 0 for every symbol, and 8
// or 9 for every step between the composer's duration and the symbol's.
std::size_t DurationPresses(std::span<const Symbol> symbols) {
    std::size_t presses = 0;
    int current = LevelOf(4);
    for (const Symbol& symbol : symbols) {
        const int level = LevelOf(symbol.duration);
        presses += 1 + static_cast<std::size_t>(std::abs(level - current));
        // A rest takes its own length; the composer keeps the last note's.
        if (!symbol.rest) current = level;
    }
    return presses;
}

// A tune made ready for weighing many transpositions: each note's pitch, how many notes fall on
// each of the twelve notes of the octave, and the presses every transposition shares.
class Scale {
public:
    explicit Scale(std::span<const Symbol> symbols) : shared_(DurationPresses(symbols)) {
        pitches_.reserve(symbols.size());
        for (const Symbol& symbol : symbols) {
            if (symbol.rest) continue;
            const int pitch = PitchOf(symbol);
            pitches_.push_back(pitch);
            ++perNote_[static_cast<std::size_t>(pitch - 12 * FloorDiv12(pitch))];
        }
    }

    bool hasNotes() const { return !pitches_.empty(); }

    // The notes a transposition leaves outside the phone's octaves.
    std::size_t OutsideOf(int semitones) const {
        const int lowest = 12 * kLowestOctave - semitones;
        const int beyond = 12 * (kHighestOctave + 1) - semitones;
        return static_cast<std::size_t>(
            std::count_if(pitches_.begin(), pitches_.end(),
                          [&](int pitch) { return pitch < lowest || pitch >= beyond; }));
    }

    // `enough`: the notes outside beyond which the cost no longer matters; the count stops there.
    Cost CostOf(int semitones, std::size_t enough = std::numeric_limits<std::size_t>::max()) const {
        Cost cost;
        std::size_t sharps = 0;
        for (std::size_t note = 0; note < 12; ++note) {
            const int moved = static_cast<int>(note) + semitones;
            if (composer::SpellingOf(moved - 12 * FloorDiv12(moved)).sharp) {
                sharps += perNote_[note];
            }
        }
        std::size_t octaveSteps = 0;
        int current = kLowestOctave;
        for (const int pitch : pitches_) {
            int octave = FloorDiv12(pitch + semitones);
            if (octave < kLowestOctave || octave > kHighestOctave) {
                if (++cost.outside > enough) return cost;
                octave = std::clamp(octave, kLowestOctave, kHighestOctave);
            }
            octaveSteps += static_cast<std::size_t>(OctaveSteps(current, octave));
            current = octave;
        }
        cost.presses = shared_ + sharps + octaveSteps;
        return cost;
    }

private:
    std::vector<int> pitches_;
    std::array<std::size_t, 12> perNote_{};
    std::size_t shared_ = 0;
};

// "8c4", with any octave.
std::string NoteText(const Symbol& note, int octave) {
    Symbol shown = note;
    shown.octave = 0;
    std::string text = composer::ToNotation(shown);
    text.pop_back();
    return text + std::to_string(octave);
}

std::string Plural(long count, const char* one, const char* many) {
    return std::to_string(count) + (count == 1 ? one : many);
}

// Fits the symbols from `start` on; the remarks are written only when `remarks` asks for them.
Fitted FitPart(std::span<const Symbol> whole, int semitones, std::size_t start, bool remarks) {
    const std::span<const Symbol> symbols = FromStart(whole, start);
    start = whole.size() - symbols.size();
    Fitted fitted;
    fitted.symbols.reserve(symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        Symbol symbol = symbols[i];
        if (!symbol.rest) {
            const int pitch = PitchOf(symbol) + semitones;
            const int octave = FloorDiv12(pitch);
            const composer::Spelling spelling = composer::SpellingOf(pitch - 12 * octave);
            symbol.letter = spelling.letter;
            symbol.sharp = spelling.sharp;
            symbol.octave = std::clamp(octave, kLowestOctave, kHighestOctave);
            if (symbol.octave != octave) {
                ++fitted.placed;
                if (remarks && fitted.remarks.size() < kMaxRemarks) {
                    const std::size_t number = start + i;
                    fitted.remarks.push_back(
                        {number, "Nota " + std::to_string(number + 1) + " (" +
                                     NoteText(symbol, octave) +
                                     "): el teléfono no tiene la octava " + std::to_string(octave) +
                                     "; se toca en la " + std::to_string(symbol.octave) + " (" +
                                     composer::ToNotation(symbol) + ")"});
                }
            }
        }
        fitted.symbols.push_back(symbol);
    }
    return fitted;
}

}  // namespace

Fitted Fit(std::span<const Symbol> symbols, int semitones) {
    return FitPart(symbols, semitones, 0, true);
}

Fitted FitFrom(std::span<const Symbol> symbols, int semitones, std::size_t start) {
    return FitPart(symbols, semitones, start, true);
}

std::vector<Symbol> Transposed(std::span<const Symbol> symbols, int semitones) {
    return FitPart(symbols, semitones, 0, false).symbols;
}

std::size_t KeyPresses(std::span<const Symbol> symbols) {
    std::size_t presses = DurationPresses(symbols);
    int current = kLowestOctave;
    for (const Symbol& symbol : symbols) {
        if (symbol.rest) continue;
        const int octave = std::clamp(symbol.octave, kLowestOctave, kHighestOctave);
        presses += static_cast<std::size_t>(OctaveSteps(current, octave)) + (symbol.sharp ? 1 : 0);
        current = octave;
    }
    return presses;
}

Cost CostOf(std::span<const Symbol> symbols, int semitones) {
    return Scale(symbols).CostOf(semitones);
}

int BestTransposition(std::span<const Symbol> symbols) {
    const Scale scale(symbols);
    if (!scale.hasNotes()) return 0;
    // From no shift outwards, upward first: on a tie the one found first stays.
    int best = 0;
    Cost bestCost = scale.CostOf(0);
    for (int distance = 1; distance <= kHighestShift; ++distance) {
        for (const int shift : {distance, -distance}) {
            if (shift < kLowestShift) continue;
            const Cost cost = scale.CostOf(shift, bestCost.outside);
            if (cost.outside < bestCost.outside ||
                (cost.outside == bestCost.outside && cost.presses < bestCost.presses)) {
                best = shift;
                bestCost = cost;
            }
        }
    }
    return best;
}

int DefaultTransposition(std::span<const Symbol> written) {
    const Scale scale(written);
    if (!scale.hasNotes()) return 0;
    // From no shift outwards, upward first, so that on a tie the one found first stays; a whole
    // number of octaves keeps the tune in its key and goes before any other shift that leaves as
    // few notes outside.
    int best = 0;
    std::size_t bestOutside = scale.OutsideOf(0);
    bool bestWhole = true;
    for (int distance = 1; distance <= kHighestShift && (bestOutside > 0 || !bestWhole);
         ++distance) {
        for (const int shift : {distance, -distance}) {
            if (shift < kLowestShift) continue;
            const std::size_t outside = scale.OutsideOf(shift);
            const bool whole = shift % 12 == 0;
            if (outside < bestOutside || (outside == bestOutside && whole && !bestWhole)) {
                best = shift;
                bestOutside = outside;
                bestWhole = whole;
            }
        }
    }
    return best;
}

std::span<const Symbol> FromStart(std::span<const Symbol> symbols, std::size_t start) {
    return symbols.subspan(std::min(start, symbols.size()));
}

std::span<const Symbol> Kept(std::span<const Symbol> symbols, std::size_t start) {
    const std::span<const Symbol> part = FromStart(symbols, start);
    return part.first(std::min(part.size(), composer::kCapacity));
}

std::string PressesText(std::size_t presses) {
    return Plural(static_cast<long>(presses), " pulsación", " pulsaciones");
}

std::string KeptText(std::size_t total, std::size_t start) {
    if (total == 0) return "La melodía no tiene notas ni silencios";
    start = std::min(start, total - 1);
    const std::size_t kept = std::min(composer::kCapacity, total - start);
    if (kept == total) {
        return "El teléfono guarda toda la melodía: " +
               Plural(static_cast<long>(total), " nota o silencio", " notas y silencios");
    }
    const std::string counts = "El teléfono guarda " + std::to_string(kept) + " de " +
                               std::to_string(total) + " notas y silencios: ";
    if (kept == 1) return counts + "la " + std::to_string(start + 1);
    return counts + "de la " + std::to_string(start + 1) + " a la " + std::to_string(start + kept);
}

}  // namespace tecloria::fitting
