#pragma once

// Key codes: the keypad presses that enter a melody on the phone's composer, as Tecloria writes
// them ("1 8 * (2) # ") and as tune collections print them ("3 8 * 4 # (5) 9 0", "1,8,*",
// "18*(2)#"). Blanks, commas or nothing stand between the keys; "(5)" is a long press of key 5,
// which enters the note dotted.
//
// The presses are replayed on the composer (composer::Composer) from its start. A press that
// acts on nothing (8, 9, * or # before any symbol, * or # on a rest, a long press of anything
// but a note key), a step beyond the shortest or the longest duration, a second sharp, and any
// character that is no key are skipped, each with a remark.

#include <ringtone/reading.h>

#include <string_view>

namespace tecloria::ringtone {

// Reads a key code. Takes time in proportion to the text's length.
Reading ReadKeyCode(std::u32string_view text);

}  // namespace tecloria::ringtone
