#pragma once

#include <QString>
#include <string_view>

namespace tecloria {

// A text of Unicode code points as a QString, every code point kept as it is: one beyond U+FFFF
// as its two surrogates, a value beyond U+10FFFF (no character at all) as U+FFFD. On a long text
// it is many times as fast as QString::fromStdU32String, which also takes a U+FEFF at the start
// for a byte order mark and drops it.
QString TextOfCodePoints(std::u32string_view codePoints);

}  // namespace tecloria
