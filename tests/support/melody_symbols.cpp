/*
 * Turns a melody text straight into composer symbols, one for each token. SymbolsOfMelody walks
 * the text once, taking in turn a run of spaces and CR LF breaks and then a token that lasts to
 * the next space or CR, which it cuts out for ReadToken. Text that does not fit the notation ends
 * in std::invalid_argument through Reject, whose message gives the offset where the token starts.
 */
#include "melody_symbols.h"

#include <stdexcept>
#include <string>

namespace tecloria::testing {
namespace {

constexpr std::u32string_view kNoteLetters = U"cdefgab";

[[noreturn]] void Reject(const std::string& what, std::size_t position) {
    throw std::invalid_argument(what + " at position " + std::to_string(position));
}

// Reads one token of the notation, or throws.
composer::Symbol ReadToken(std::u32string_view token, std::size_t position) {
    composer::Symbol symbol;
    std::size_t i = 0;
    // Two digits are tried first, or the 1 of "16" would be taken as the whole duration.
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
    // Exactly a letter and an octave must be left, which also keeps the reads of token[i] and
    // token[i + 1] in bounds.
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

std::vector<composer::Symbol> SymbolsOfMelody(std::u32string_view melody) {
    std::vector<composer::Symbol> symbols;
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
        if (i == melody.size()) return symbols;
        // The run before the first token needs no space, so only later tokens are held to this.
        if (!symbols.empty() && !sawSpace) Reject("two tokens joined by a line break", i);
        // A CR without its LF is not skipped above; where one gets this far, the token is empty
        // and ReadToken rejects it.
        const std::size_t end = melody.find_first_of(U" \r", i);
        const std::size_t length = (end == std::u32string_view::npos ? melody.size() : end) - i;
        symbols.push_back(ReadToken(melody.substr(i, length), i));
        i += length;
    }
}

}  // namespace tecloria::testing
