#include <conversion/parse_token.h>

#include <conversion/recognition_error.h>

namespace tecloria::conversion {
namespace {

// Which of the characters that decide a token's reading it holds, found in one look.
struct Marks {
    bool dot = false;
    bool dash = false;
    bool sharp = false;
};

Marks MarksOf(std::u32string_view token) {
    Marks marks;
    for (const char32_t c : token) {
        marks.dot |= c == U'.';
        marks.dash |= c == U'-';
        marks.sharp |= c == U'#';
    }
    return marks;
}

// The character at a position counted from 1, so that the reading rules below name the
// positions as one counts the characters of a token ("8#c1": the "#" is second, the note letter
// third).
char32_t At(std::u32string_view token, std::size_t position) { return token[position - 1]; }

ParsedToken Note(std::u32string_view duration, char32_t letter, char32_t octave, bool sharp,
                 bool dotted) {
    return {TokenKind::Note, {duration, letter, octave, sharp, dotted}};
}

ParsedToken ParseDotted(std::u32string_view t, bool sharp) {
    switch (t.size()) {
        case 4:  // 4.e2: the second character is not examined
            return Note(t.substr(0, 1), At(t, 3), At(t, 4), false, true);
        case 5:
            if (sharp) {
                // 8.#c1: a dotted token of length 5 that is sharp must carry the sharp third.
                if (At(t, 3) != U'#') throw RecognitionError();
                return Note(t.substr(0, 1), At(t, 4), At(t, 5), true, true);
            }
            // 16.c1: the third character is not examined
            return Note(t.substr(0, 2), At(t, 4), At(t, 5), false, true);
        case 6:  // 16.#f2: always sharp, the third and fourth characters are not examined
            return Note(t.substr(0, 2), At(t, 5), At(t, 6), true, true);
        default:
            // .c1, 8.-, 16.#f2x: a dot, but no shape to read a note from.
            throw RecognitionError();
    }
}

}  // namespace

ParsedToken ParseToken(std::u32string_view t) {
    const Marks marks = MarksOf(t);
    if (marks.dot) return ParseDotted(t, marks.sharp);

    if (marks.dash) {
        ParsedToken rest;
        rest.kind = TokenKind::Rest;
        rest.fields.duration = t.substr(0, t.size() == 2 ? 1 : 2);
        return rest;
    }

    const bool sharp = marks.sharp;
    switch (t.size()) {
        case 3:  // 8c1
            return Note(t.substr(0, 1), At(t, 2), At(t, 3), false, false);
        case 4:
            if (sharp) return Note(t.substr(0, 1), At(t, 3), At(t, 4), true, false);  // 8#c1
            return Note(t.substr(0, 2), At(t, 3), At(t, 4), false, false);            // 16c1
        case 5:
            if (sharp) return Note(t.substr(0, 2), At(t, 4), At(t, 5), true, false);  // 16#f2
            return Note(t.substr(0, 2), At(t, 3), At(t, 4), false, false);  // 16c1x: fifth unread
        default:
            return {};  // empty, one, two, six or more characters: nothing to enter
    }
}

}  // namespace tecloria::conversion
