#pragma once

// Reads a well-formed melody into the symbols it means, written from the notation alone and not
// from the converter, so that tests can compare what the converter's keys enter on the composer
// with what the melody says.

#include <composer/composer.h>

#include <string_view>
#include <vector>

namespace tecloria::testing {

// Tokens have the shapes D N O, D # N O, D . N O, D . # N O and D - (D one of 1 2 4 8 16 32, N one
// of a to g, O one of 1 2 3). They are separated by runs of spaces and CR LF line breaks; a run
// between two tokens must hold a space, or the line break would join them ("8c1 \r\n8d1" is two
// notes). Runs at the start and at the end may be anything of that kind. Throws
// std::invalid_argument on any other text.
std::vector<composer::Symbol> SymbolsOfMelody(std::u32string_view melody);

}  // namespace tecloria::testing
