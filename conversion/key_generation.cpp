#include <conversion/key_generation.h>

#include <conversion/melody_conversion.h>
#include <conversion/parse_token.h>
#include <conversion/recognition_error.h>

namespace tecloria::conversion {
namespace {

constexpr DurationLevel kMinDurationLevel = 0;  // a whole note
constexpr DurationLevel kMaxDurationLevel = 5;  // a thirty-second
constexpr DurationLevel kNoLevel = -1;

bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The key of a note letter, c d e f g a b on keys 1 to 7; 0 when the letter is none of them.
char32_t NoteKey(char32_t letter) {
    switch (letter) {
        case U'c':
            return U'1';
        case U'd':
            return U'2';
        case U'e':
            return U'3';
        case U'f':
            return U'4';
        case U'g':
            return U'5';
        case U'a':
            return U'6';
        case U'b':
            return U'7';
        default:
            return 0;
    }
}

// What the composer holds between symbols while a melody is being entered.
struct ComposerState {
    DurationLevel level = 2;  // a quarter note
    char32_t octave = U'1';
};

// Each press is added to the keys in one append, and so is each run of the same key: fewer
// appends, fewer checks for room.
void Press(KeySequence& keys, char32_t key) {
    const char32_t press[] = {key, U' '};
    keys.append(press, 2);
}

void LongPress(KeySequence& keys, char32_t key) {
    const char32_t press[] = {U'(', key, U')', U' '};
    keys.append(press, 4);
}

// Presses a key `times` times, given a run of its presses at least that long.
void PressRepeatedly(KeySequence& keys, std::u32string_view pressesOfKey, int times) {
    keys.append(pressesOfKey.data(), 2 * static_cast<std::size_t>(times));
}

constexpr std::u32string_view kShorter = U"8 8 8 8 8 ";  // the most duration steps: 5
constexpr std::u32string_view kLonger = U"9 9 9 9 9 ";
constexpr std::u32string_view kNextOctave = U"* * ";  // the most octave steps: 2

// 8 steps one level shorter, 9 one level longer.
void PressDurationKeys(KeySequence& keys, DurationLevel from, DurationLevel to) {
    if (from < to) PressRepeatedly(keys, kShorter, to - from);
    if (from > to) PressRepeatedly(keys, kLonger, from - to);
}

DurationLevel LevelOfInteger(long long integer) {
    for (DurationLevel k = kMinDurationLevel; k <= kMaxDurationLevel; ++k) {
        if (integer == (1LL << k)) return k;
    }
    return kNoLevel;
}

// DurationLevelOf with kNoLevel for "no level": a plain integer comes back from a call much
// faster than an optional.
DurationLevel LevelOf(std::u32string_view text) {
    // Nearly every duration is one or two plain digits.
    if (text.size() == 1 && IsAsciiDigit(text[0])) return LevelOfInteger(text[0] - U'0');
    if (text.size() == 2 && IsAsciiDigit(text[0]) && IsAsciiDigit(text[1])) {
        return LevelOfInteger((text[0] - U'0') * 10 + (text[1] - U'0'));
    }

    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == U'+' || text[i] == U'-')) {
        negative = text[i] == U'-';
        ++i;
    }
    // Integer part, kept only while it can still be one of the six durations.
    long long integer = 0;
    bool anyDigit = false;
    bool tooLarge = false;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        anyDigit = true;
        if (!tooLarge) {
            integer = integer * 10 + static_cast<long long>(text[i] - U'0');
            if (integer > 1000) tooLarge = true;
        }
    }
    if (i < text.size() && text[i] == U'.') {
        for (++i; i < text.size() && IsAsciiDigit(text[i]); ++i) anyDigit = true;
    }
    if (!anyDigit || i != text.size()) return kNoLevel;  // not a number as a whole
    // A positive number rounds down to its integer part. Rounded down, a negative number is at
    // most 0 and "-0" is 0, so no signed negative text is a duration; neither is a huge number.
    if (tooLarge || negative) return kNoLevel;
    return LevelOfInteger(integer);
}

DurationLevel LevelOrFail(std::u32string_view duration) {
    const DurationLevel level = LevelOf(duration);
    if (level == kNoLevel) throw RecognitionError();
    return level;
}

// The octave key * moves 1 to 2 to 3 and back to 1; returns how often it is pressed to go
// from one octave to another, or -1 when the target is no octave.
int OctaveSteps(char32_t from, char32_t to) {
    if (to < U'1' || to > U'3' || from < U'1' || from > U'3') return -1;
    return static_cast<int>((to - from + 3) % 3);
}

// Writes the keys of one token and moves the composer on. Throws RecognitionError when the
// token cannot be entered, with the keys written for it before the failing check left in `keys`.
void EnterToken(std::u32string_view token, ComposerState& state, KeySequence& keys) {
    const ParsedToken parsed = ParseToken(token);
    const NoteFields& f = parsed.fields;
    switch (parsed.kind) {
        case TokenKind::Ignored:
            break;
        case TokenKind::Rest:
            // The rest takes its own duration, but the composer keeps the last note's.
            Press(keys, U'0');
            PressDurationKeys(keys, state.level, LevelOrFail(f.duration));
            break;
        case TokenKind::Note: {
            const char32_t key = NoteKey(f.letter);
            if (key == 0) throw RecognitionError();
            if (f.dotted) {
                LongPress(keys, key);
            } else {
                Press(keys, key);
            }
            const DurationLevel level = LevelOrFail(f.duration);
            PressDurationKeys(keys, state.level, level);
            state.level = level;
            const int steps = OctaveSteps(state.octave, f.octave);
            if (steps < 0) throw RecognitionError();
            if (steps > 0) PressRepeatedly(keys, kNextOctave, steps);
            state.octave = f.octave;
            if (f.sharp) Press(keys, U'#');
            break;
        }
    }
}

}  // namespace

std::optional<DurationLevel> DurationLevelOf(std::u32string_view text) {
    const DurationLevel level = LevelOf(text);
    if (level == kNoLevel) return std::nullopt;
    return level;
}

void GenerateKeySequence(ConversionResult& result) noexcept {
    const std::vector<std::u32string>& tokens = result.tokens;
    KeySequence& keys = result.keys;
    std::vector<KeySpan>& spans = result.tokenKeys;
    std::size_t i = 0;
    std::size_t begin = 0;
    try {
        // Room for every span at once: adding a span then never runs out of memory, and only
        // the keys can.
        spans.reserve(tokens.size());
        ComposerState state;
        for (; i < tokens.size(); ++i) {
            begin = keys.size();
            EnterToken(tokens[i], state, keys);
            spans.push_back({begin, keys.size()});
        }
    } catch (...) {
        // A malformed token or memory running out. Every append to the keys happened whole or
        // not at all, so they end with what the failing token wrote before its failing check.
        result.failed = true;
        result.failedToken = i;
        if (spans.capacity() > i) spans.push_back({begin, keys.size()});
    }
}

}  // namespace tecloria::conversion
