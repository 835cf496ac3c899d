/*
 * Works out the keys for a melody in three steps: Normalise cleans the text, Split cuts it at the
 * spaces, and Enter turns each token into key presses appended to one string. A State handed from
 * token to token holds the duration level and octave that the next presses start from, so tokens
 * must be entered in order. A token that cannot be entered throws Failure, which
 * ReferenceConversion catches to mark the result and stop. SpansCoverTheKeys stands apart and
 * checks only the layout of a finished result.
 */
#include "reference_conversion.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tecloria::testing {
namespace {

struct Failure {};

// Replaces every occurrence of `what`, left to right, until none is left.
std::u32string ReplaceUntilGone(std::u32string text, std::u32string_view what,
                                std::u32string_view with) {
    // One pass can create new matches: "\r\r\n\n" loses its inner pair and becomes "\r\n", which
    // the next pass removes. The loop ends only because `with` never contains `what`.
    while (text.find(what) != std::u32string::npos) {
        std::u32string next;
        for (std::size_t i = 0; i < text.size();) {
            if (text.compare(i, what.size(), what) == 0) {
                next += with;
                i += what.size();
            } else {
                next += text[i++];
            }
        }
        text = next;
    }
    return text;
}

std::u32string Normalise(std::u32string_view input) {
    const std::size_t first = input.find_first_not_of(U' ');
    if (first == std::u32string_view::npos) return {};
    std::u32string text(input.substr(first, input.find_last_not_of(U' ') - first + 1));
    // Spaces are collapsed before line breaks go, so "a \r\n b" keeps two spaces and Split later
    // finds an empty token between them. A lone LF stays in the text.
    text = ReplaceUntilGone(text, U"  ", U" ");
    text = ReplaceUntilGone(text, U"\r\n", U"");
    return ReplaceUntilGone(text, U"\r", U"");
}

std::vector<std::u32string> Split(std::u32string s) {
    // With a space at the end every find below succeeds. Empty text becomes " " and yields one
    // empty token, so the result is never without tokens.
    if (s.empty() || s.back() != U' ') s += U' ';
    std::vector<std::u32string> tokens;
    std::size_t p = s.find(U' ');
    tokens.push_back(s.substr(0, p));
    while (p != s.size() - 1) {
        const std::size_t q = s.find(U' ', p + 1);
        tokens.push_back(s.substr(p + 1, q - p - 1));
        p = q;
    }
    return tokens;
}

bool Has(const std::u32string& t, char32_t c) { return t.find(c) != std::u32string::npos; }

// Level of a duration text: a sign, ASCII digits with at most one point and at least one digit,
// read as a number, rounded down, and looked up among 1, 2, 4, 8, 16 and 32.
int Level(const std::u32string& d) {
    std::string ascii;
    std::size_t digits = 0;
    std::size_t points = 0;
    for (std::size_t i = 0; i < d.size(); ++i) {
        const char32_t c = d[i];
        if (c >= U'0' && c <= U'9') {
            ++digits;
        } else if (c == U'.') {
            ++points;
        } else if (!((c == U'+' || c == U'-') && i == 0)) {
            throw Failure();
        }
        ascii += static_cast<char>(c);
    }
    if (digits == 0 || points > 1) throw Failure();
    // The level is the exponent of two: 16 gives 4. "2." reads as 2 and "+4" as 4, while 3 or 0
    // matches no power and fails.
    const double value = std::floor(std::strtod(ascii.c_str(), nullptr));
    for (int k = 0; k <= 5; ++k) {
        if (value == static_cast<double>(1 << k)) return k;
    }
    throw Failure();
}

void Press(std::u32string& keys, char32_t key) {
    keys += key;
    keys += U' ';
}

// Moves the level one step a press, 8 up and 9 down: from 2 to 4 is "8 8 ". At most one of the
// loops runs, and equal levels press nothing.
void PressDuration(std::u32string& keys, int from, int to) {
    for (int i = from; i < to; ++i) Press(keys, U'8');
    for (int i = to; i < from; ++i) Press(keys, U'9');
}

// Starts at level 2, a duration of 4, in octave 1. A note leaves its own level and octave here for
// the tokens after it.
struct State {
    int level = 2;
    char32_t octave = U'1';
};

// Presses the note key, then duration, octave and sharp, in that order. From the starting state
// "16#c2" gives "1 8 8 * # ". Keys written before a Failure stay in `keys`: a bad duration leaves
// the note key behind, a bad octave the duration keys too, a bad letter nothing.
void EnterNote(std::u32string& keys, State& state, std::u32string d, char32_t n, char32_t o,
               bool sharp, bool dotted) {
    const std::u32string_view letters = U"cdefgab";
    const auto index = letters.find(n);
    if (index == std::u32string_view::npos) throw Failure();
    const char32_t key = static_cast<char32_t>(U'1' + index);
    if (dotted) {
        keys += U'(';
        keys += key;
        keys += U") ";
    } else {
        Press(keys, key);
    }
    const int level = Level(d);
    PressDuration(keys, state.level, level);
    state.level = level;
    const std::u32string pair{state.octave, o};
    // Each * moves one octave on, with 3 wrapping to 1, so 1 to 3 or 2 to 1 takes two. The pair
    // fails only when `o` is not 1, 2 or 3.
    if (pair == U"12" || pair == U"23" || pair == U"31") {
        keys += U"* ";
    } else if (pair == U"13" || pair == U"21" || pair == U"32") {
        keys += U"* * ";
    } else if (pair != U"11" && pair != U"22" && pair != U"33") {
        throw Failure();
    }
    state.octave = o;
    if (sharp) keys += U"# ";
}

// Positions from 1.
char32_t At(const std::u32string& t, std::size_t p) { return t[p - 1]; }

// Picks the token's parts by its length and by whether it holds a dot, a hyphen or a sharp; the
// dot is tested first. Characters in between are mostly not checked.
void Enter(std::u32string& keys, State& state, const std::u32string& t) {
    const std::size_t length = t.size();
    if (Has(t, U'.')) {
        if (length == 4)
            return EnterNote(keys, state, t.substr(0, 1), At(t, 3), At(t, 4), false, true);
        if (length == 5 && Has(t, U'#')) {
            if (At(t, 3) != U'#') throw Failure();
            return EnterNote(keys, state, t.substr(0, 1), At(t, 4), At(t, 5), true, true);
        }
        if (length == 5)
            return EnterNote(keys, state, t.substr(0, 2), At(t, 4), At(t, 5), false, true);
        if (length == 6)
            return EnterNote(keys, state, t.substr(0, 2), At(t, 5), At(t, 6), true, true);
        throw Failure();
    }
    if (Has(t, U'-')) {
        // The 0 is pressed before the duration is read, so a rest with a bad duration still leaves
        // it in the keys.
        Press(keys, U'0');
        PressDuration(keys, state.level, Level(length == 2 ? t.substr(0, 1) : t.substr(0, 2)));
        return;
    }
    const bool sharp = Has(t, U'#');
    if (length == 3)
        return EnterNote(keys, state, t.substr(0, 1), At(t, 2), At(t, 3), false, false);
    if ((length == 4 || length == 5) && sharp) {
        if (length == 4)
            return EnterNote(keys, state, t.substr(0, 1), At(t, 3), At(t, 4), true, false);
        return EnterNote(keys, state, t.substr(0, 2), At(t, 4), At(t, 5), true, false);
    }
    // Without a sharp, a fifth character is ignored. Tokens of other lengths that reach this
    // point, the empty one included, press nothing and do not fail.
    if (length == 4 || length == 5) {
        return EnterNote(keys, state, t.substr(0, 2), At(t, 3), At(t, 4), false, false);
    }
}

}  // namespace

conversion::ConversionResult ReferenceConversion(std::u32string_view melodyText) {
    conversion::ConversionResult result;
    result.normalisedText = Normalise(melodyText);
    result.tokens = Split(result.normalisedText);
    State state;
    for (std::size_t i = 0; i < result.tokens.size(); ++i) {
        const std::size_t begin = result.keys.size();
        try {
            Enter(result.keys, state, result.tokens[i]);
        } catch (const Failure&) {
            result.failed = true;
            result.failedToken = i;
        }
        // Recorded after a failure as well, so the failing token's span covers the keys it had
        // already pressed. Tokens after it get no span.
        result.tokenKeys.push_back({begin, result.keys.size()});
        if (result.failed) break;
    }
    return result;
}

bool SpansCoverTheKeys(const conversion::ConversionResult& result) {
    const std::vector<conversion::KeySpan>& spans = result.tokenKeys;
    if (result.failed) {
        if (spans.empty()) return result.keys.empty() && result.failedToken == 0;
        if (spans.size() != result.failedToken + 1 || spans.size() > result.tokens.size()) {
            return false;
        }
    } else if (spans.size() != result.tokens.size()) {
        return false;
    }
    std::size_t end = 0;
    for (const conversion::KeySpan& span : spans) {
        // Empty spans are allowed, since a token may press nothing; gaps and overlaps are not.
        if (span.begin != end || span.end < span.begin) return false;
        end = span.end;
    }
    return end == result.keys.size();
}

}  // namespace tecloria::testing
