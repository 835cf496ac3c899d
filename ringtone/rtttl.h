#pragma once

// RTTTL, the ring-tone text most collections and buzzer projects publish:
//
//   Nombre:d=4,o=5,b=125:8e6,8f#6,4.g6,16p
//   name    defaults       notes: [duration] letter [#] [octave] [.]
//
// The name runs up to the first colon (ten characters as published; longer ones are kept). The
// defaults d= (duration), o= (octave) and b= (beats per minute) come in any order; missing ones
// are d=4, o=6, b=63, other keys are skipped. Notes are separated by commas: durations 1 to 32,
// letters c d e f g a b, h for b, p for a pause, the sharp # or _ (a_5, as some players write
// it), octaves 4 to 8, the dot after the octave or before it (4c.6). Case and blanks do not
// matter anywhere.
//
// Into the melody notation: octaves 5, 6 and 7 are the phone's 1, 2 and 3 (c5 is 523.25 Hz, as
// the phone's c1). A tune that reaches octave 4 or 8 is moved by whole octaves when that brings
// all of it within the phone's three; otherwise each note outside is played in the nearest
// octave the phone has, with a remark. c# d# f# g# a# are the sharp notes; e# is f and b# the c
// of the next octave. A dotted pause is a pause and one of half its length (8p. is 8- 16-).
// A length the phone does not have (12 and 24 for triplets, 3, 6, 64 ...) takes the phone's
// length nearest to it in time, plain or dotted, the written dot counted: 12 is a dotted 16,
// 24 a dotted 32, 12. an 8, 64 a 32 (a pause has no dotted 32: 24p is 32-). No whole number
// lies halfway between two of them. A d= the phone lacks is remarked once, at d=. Durations
// beyond 1 to 64 take the default duration, octaves below 4 or above 8 the nearest of 4 and 8;
// each with a remark. Every part that cannot be read is skipped with a remark; reading never
// fails.

#include <composer/composer.h>
#include <ringtone/reading.h>

#include <string>
#include <string_view>
#include <vector>

namespace tecloria::ringtone {

inline constexpr int kRtttlDefaultDuration = 4;
inline constexpr int kRtttlDefaultOctave = 6;
inline constexpr int kRtttlDefaultBeatsPerMinute = 63;

// Reads an RTTTL text. Takes time in proportion to the text's length.
Reading ReadRtttl(std::u32string_view text);

// The symbols as an RTTTL text named `name` (colons and line breaks left out) at `tempo` beats
// per minute. d= and o= are the most common duration and octave, so that the notes that have
// them need not write them. A sharp e or b is written as the plain e or b, which is how the phone
// plays it.
std::u32string WriteRtttl(const std::vector<composer::Symbol>& symbols, std::u32string_view name,
                          int tempo);

}  // namespace tecloria::ringtone
