#pragma once

// The composer's own notation, as the melody box holds it ("8e2 8#f2 4.g2 16-"), read as a ring
// tone, so that a melody typed or copied from the box can be fitted to the phone like any other.
//
// Each token is read as "&Convertir" reads it (conversion/parse_token.h): a note or a rest that
// the converter enters becomes that symbol; a token it would not enter (one it passes over, such
// as "x" or "8c18d1", and one it stops at, such as "8c4", "3c1" or "8C1") is skipped with a
// remark. Blanks of every kind separate the tokens, line breaks too: the melody box joins the
// tokens on both sides of a line break, but a text pasted from elsewhere means them apart. The
// notation has only the phone's octaves, so the notes as written are the symbols themselves.

#include <ringtone/reading.h>

#include <cstddef>
#include <string_view>

namespace tecloria::ringtone {

// Reads the notation. Takes time in proportion to the text's length.
Reading ReadNotation(std::u32string_view text);

// How the text's tokens read as the notation: the notes and rests the converter enters, and the
// tokens it would not.
struct NotationTokens {
    std::size_t notes = 0;
    std::size_t rests = 0;
    std::size_t others = 0;
};

NotationTokens CountNotationTokens(std::u32string_view text);

}  // namespace tecloria::ringtone
