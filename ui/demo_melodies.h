#pragma once

#include <array>
#include <string_view>

namespace tecloria {

// A built-in tune offered under "&Cargar predeterminada": the title shown as its menu caption
// and its note string, one line of tokens separated by single spaces that converts cleanly.
struct DemoMelody {
    std::u16string_view title;
    std::u16string_view notes;
};

inline constexpr int kDemoMelodyCount = 3;

// The three tunes, in menu order (index 0 to 2). All are in the public domain.
const std::array<DemoMelody, kDemoMelodyCount>& DemoMelodies();

}  // namespace tecloria
