#include <conversion/key_generation.h>

#include <conversion/parse_token.h>
#include <conversion/recognition_error.h>

namespace tecloria {
namespace {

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

// Keys on their way into the sequence: gathered here and added to it a block at a time, which is
// much cheaper than adding each token's keys on their own.
class KeyBuffer {
public:
    // The most keys one token writes: a long press, five duration steps, two octave steps and a
    // sharp.
    static constexpr std::size_t kMaxPerToken = 4 + 5 * 2 + 2 * 2 + 2;

    bool HasRoomForToken() const { return kCapacity - size_ >= kMaxPerToken; }

    void Press(char32_t key) {
        Put(key);
        Put(U' ');
    }

    void LongPress(char32_t key) {
        Put(U'(');
        Put(key);
        Put(U')');
        Put(U' ');
    }

    // 8 steps one level shorter, 9 one level longer.
    void PressDurationKeys(DurationLevel from, DurationLevel to) {
        for (; from < to; ++from) Press(U'8');
        for (; from > to; --from) Press(U'9');
    }

    // Adds the gathered keys to `out` and empties the buffer; when `out` cannot take them, it
    // stays as it was.
    void MoveTo(KeySequence& out) {
        out.append(keys_, size_);
        size_ = 0;
    }

private:
    static constexpr std::size_t kCapacity = 512;

    void Put(char32_t c) { keys_[size_++] = c; }

    char32_t keys_[kCapacity];
    std::size_t size_ = 0;
};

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
void EnterToken(std::u32string_view token, ComposerState& state, KeyBuffer& keys) {
    const ParsedToken parsed = ParseToken(token);
    const NoteFields& f = parsed.fields;
    switch (parsed.kind) {
        case TokenKind::Ignored:
            break;
        case TokenKind::Rest:
            // The rest takes its own duration, but the composer keeps the last note's.
            keys.Press(U'0');
            keys.PressDurationKeys(state.level, LevelOrFail(f.duration));
            break;
        case TokenKind::Note: {
            const char32_t key = NoteKey(f.letter);
            if (key == 0) throw RecognitionError();
            if (f.dotted) {
                keys.LongPress(key);
            } else {
                keys.Press(key);
            }
            const DurationLevel level = LevelOrFail(f.duration);
            keys.PressDurationKeys(state.level, level);
            state.level = level;
            const int steps = OctaveSteps(state.octave, f.octave);
            if (steps < 0) throw RecognitionError();
            for (int s = 0; s < steps; ++s) keys.Press(U'*');
            state.octave = f.octave;
            if (f.sharp) keys.Press(U'#');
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

void AppendKeySequence(const std::vector<std::u32string>& tokens, KeySequence& out,
                       std::size_t& tokenIndex) {
    ComposerState state;
    KeyBuffer keys;
    // The buffer holds the keys of the tokens from this one on; `out` those of all before it.
    std::size_t firstBuffered = 0;
    const auto flush = [&] {
        try {
            keys.MoveTo(out);
        } catch (...) {
            tokenIndex = firstBuffered;  // the keys in `out` end before this token
            throw;
        }
        firstBuffered = tokenIndex;
    };
    for (tokenIndex = 0; tokenIndex < tokens.size(); ++tokenIndex) {
        if (!keys.HasRoomForToken()) flush();
        try {
            EnterToken(tokens[tokenIndex], state, keys);
        } catch (...) {
            flush();  // with the keys of the failing token written before its failing check
            throw;
        }
    }
    flush();
}

KeySequence GenerateKeySequence(const std::vector<std::u32string>& tokens) {
    KeySequence out;
    std::size_t tokenIndex = 0;
    try {
        AppendKeySequence(tokens, out, tokenIndex);
    } catch (const RecognitionError&) {
        throw RecognitionError(std::move(out), tokenIndex);
    }
    return out;
}

}  // namespace tecloria
