/*
 * Turns typed notation text into composer symbols, with a remark for each token it has to skip.
 * Text is cut at blanks, and each piece goes through ReadToken, which gives either a finished
 * symbol or the reason there is none. Both public functions rest on that one judgement, so the
 * notes and rests counted for a text add up to the symbols read from it. A refused token never
 * stops the reading; the ones after it are still taken.
 */
#include <ringtone/notation.h>

#include <composer/composer.h>
#include <conversion/key_generation.h>
#include <conversion/parse_token.h>
#include <conversion/recognition_error.h>

#include <algorithm>
#include <string>

namespace tecloria::ringtone {
namespace {

using composer::Symbol;

// Why a token gives no symbol, so that WhyNot can be specific; NoSymbol and Letter share its
// general wording.
enum class Verdict { Symbol, NoSymbol, Duration, Letter, UpperCase, Octave };

// `symbol` is complete only when the verdict is Symbol: an Octave verdict leaves it with just the
// duration filled in.
struct TokenReading {
    Verdict verdict = Verdict::NoSymbol;
    Symbol symbol;
    std::u32string_view duration;  // the duration text, for a remark on it
    char32_t octave = 0;           // the octave character, for a remark on it
};

// A dotted token the converter stops at before it looks at anything else: one whose length is
// not 4, 5 or 6, or of length 5 with a sharp that is not its third character.
bool IsMisshapenDotted(std::u32string_view token) {
    if (token.find(U'.') == std::u32string_view::npos) return false;
    if (token.size() < 4 || token.size() > 6) return true;
    // "4.#f2" passes, its sharp being third; "4#.f2" does not.
    return token.size() == 5 && token.find(U'#') != std::u32string_view::npos && token[2] != U'#';
}

// The token as the converter takes it: the symbol its keys enter, or why it enters none.
TokenReading ReadToken(std::u32string_view token) {
    TokenReading reading;
    if (IsMisshapenDotted(token)) return reading;
    conversion::ParsedToken parsed;
    try {
        parsed = conversion::ParseToken(token);
    } catch (const conversion::RecognitionError&) {
        // The verdict is still NoSymbol here, so a token the parser rejects becomes a remark
        // instead of ending the whole reading.
        return reading;
    }
    if (parsed.kind == conversion::TokenKind::Ignored) return reading;
    const conversion::NoteFields& f = parsed.fields;
    // Copied before the checks below, since WhyNot quotes them when one of those checks fails.
    reading.duration = f.duration;
    reading.octave = f.octave;
    if (parsed.kind == conversion::TokenKind::Note) {
        // Letter case is judged before duration and octave, so "9C7" is reported for its capital
        // alone.
        if (f.letter >= U'A' && f.letter <= U'G') {
            reading.verdict = Verdict::UpperCase;
            return reading;
        }
        if (f.letter < U'a' || f.letter > U'g') {
            reading.verdict = Verdict::Letter;
            return reading;
        }
    }
    const std::optional<conversion::DurationLevel> level = conversion::DurationLevelOf(f.duration);
    if (!level) {
        reading.verdict = Verdict::Duration;
        return reading;
    }
    Symbol& symbol = reading.symbol;
    // The level is a power of two: level 3 gives 8, an eighth.
    symbol.duration = 1 << *level;
    // A rest takes nothing but its duration; the other fields keep their defaults.
    if (parsed.kind == conversion::TokenKind::Rest) {
        symbol.rest = true;
    } else {
        if (f.octave < U'1' || f.octave > U'3') {
            reading.verdict = Verdict::Octave;
            return reading;
        }
        symbol.letter = f.letter;
        symbol.octave = static_cast<int>(f.octave - U'0');
        symbol.sharp = f.sharp;
        symbol.dotted = f.dotted;
    }
    reading.verdict = Verdict::Symbol;
    return reading;
}

// Calls `take(position, token)` for every token of the text, in order.
template <typename Take>
void ForEachToken(std::u32string_view text, Take&& take) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        // Starting one past `i` is enough because text[i] is not blank; tokens are thus never
        // empty and the loop always advances. "8c1 4-" gives "8c1" at 0 and "4-" at 4.
        std::size_t end = i + 1;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        take(i, text.substr(i, end - i));
        i = end;
    }
}

std::string WhyNot(const TokenReading& reading, std::u32string_view token) {
    const std::string quoted = "«" + Quote(token) + "»";
    switch (reading.verdict) {
        case Verdict::Duration:
            return quoted + ": la duración " + Quote(reading.duration) +
                   " no existe (1, 2, 4, 8, 16 o 32): se salta";
        case Verdict::UpperCase:
            return quoted + ": las notas se escriben en minúscula (8c1): se salta";
        case Verdict::Octave:
            return quoted + ": el compositor no tiene la octava " +
                   Quote(std::u32string_view(&reading.octave, 1)) + " (1 a 3): se salta";
        case Verdict::Symbol:
        case Verdict::NoSymbol:
        case Verdict::Letter:
            break;
    }
    return quoted + " no es una nota ni un silencio (8c1, 4.#f2, 16-): se salta";
}

}  // namespace

// Positions in the remarks count characters of `text`, not symbols.
Reading ReadNotation(std::u32string_view text) {
    Reading reading;
    reading.format = Format::Notation;
    RemarkList remarks;
    std::size_t capacityAt = 0;
    std::size_t capacityLength = 0;
    ForEachToken(text, [&](std::size_t position, std::u32string_view token) {
        const TokenReading read = ReadToken(token);
        if (read.verdict != Verdict::Symbol) {
            remarks.Add(position, token.size(), [&] { return WhyNot(read, token); });
            return;
        }
        // True at most once, at the first symbol that no longer fits, as the push below then takes
        // the size past the capacity. Skipped tokens do not count towards it.
        if (reading.symbols.size() == composer::kCapacity) {
            capacityAt = position;
            capacityLength = token.size();
        }
        reading.symbols.push_back(read.symbol);
    });
    const std::size_t count = reading.symbols.size();
    // Waits for the end of the text because the remark gives the total. The symbols beyond the
    // capacity stay in the reading, and a melody of exactly kCapacity gets no remark.
    if (count > composer::kCapacity) {
        remarks.Add(capacityAt, capacityLength,
                    [count] { return BeyondCapacity("la melodía", count); });
    }
    reading.written = reading.symbols;
    // Rebuilt from the symbols, so skipped tokens do not appear in it.
    reading.notation = composer::NotationOf(reading.symbols);
    remarks.MoveInto(reading);
    return reading;
}

// Neither remarks nor the capacity play a part here: a token of any refused kind adds to `others`.
NotationTokens CountNotationTokens(std::u32string_view text) {
    NotationTokens counts;
    ForEachToken(text, [&](std::size_t, std::u32string_view token) {
        const TokenReading read = ReadToken(token);
        if (read.verdict != Verdict::Symbol) {
            ++counts.others;
        } else if (read.symbol.rest) {
            ++counts.rests;
        } else {
            ++counts.notes;
        }
    });
    return counts;
}

}  // namespace tecloria::ringtone
