#pragma once

#include <string_view>

namespace tecloria::conversion {

// What one token is taken to be. The reading looks only at the token's length, at whether it
// holds ".", "-" or "#", and at fixed positions; it checks neither letter, octave nor duration.
enum class TokenKind { Ignored, Rest, Note };

// The duration is a view into the token that was read, valid as long as that token is: reading a
// token copies nothing.
struct NoteFields {
    std::u32string_view duration;  // D: one or two characters, meant to be 1, 2, 4, 8, 16 or 32
    char32_t letter = 0;           // N: meant to be a to g
    char32_t octave = 0;           // O: meant to be 1, 2 or 3
    bool sharp = false;
    bool dotted = false;
};

struct ParsedToken {
    TokenKind kind = TokenKind::Ignored;
    NoteFields fields;  // a rest fills only the duration
};

// Reads one token. Throws RecognitionError for a dotted token of length 5 that holds a "#" and
// whose third character is not "#", and for a dotted token whose length is not 4, 5 or 6.
ParsedToken ParseToken(std::u32string_view token);

}  // namespace tecloria::conversion
