#pragma once

// Tunes as they are published, in and out of Tecloria. No user interface here.
//
//   RTTTL text  ──ReadRtttl──────> symbols, notation, name, tempo, remarks   (rtttl.h)
//   key code    ──ReadKeyCode────> symbols, notation, remarks                (key_code.h)
//   either      ──ReadRingtone───> whichever of the two the text is
//   symbols     ──WriteRtttl─────> RTTTL text                                (rtttl.h)
//   MIDI file   ──ReadMidiFile───> tracks of notes, tempos, remarks          (midi_file.h)
//               ──ReadMidiMelody─> one voice's symbols, notation, tempo      (midi_melody.h)
//   file bytes  ──ReadTuneFile───> a MIDI file's melody or a text's reading  (tune_file.h)

#include <ringtone/key_code.h>
#include <ringtone/reading.h>
#include <ringtone/rtttl.h>

#include <string>
#include <string_view>

namespace tecloria::ringtone {

// Reads the text as RTTTL when it holds a colon or an equals sign. Otherwise it may be either (a
// key code with a stray word, RTTTL notes without their header): the reading that gives more
// notes and rests wins, then the one with fewer remarks, then the key code.
Reading ReadRingtone(std::u32string_view text);

// Whether the text is plainly a ring tone, worth offering without being asked (the clipboard's
// text when the import opens): an RTTTL text with both of its colons, or a key code of nothing
// but keys, long presses, blanks and commas; and either gives at least one note or rest.
bool ReadsAsRingtone(std::u32string_view text);

// What was read, in a line of Spanish (UTF-8): "Tono RTTTL «Nombre», 125 ppm, 34 notas y
// silencios", "Archivo MIDI «Nombre», 120 ppm, 34 notas y silencios" (the file's own tempo) or
// "Código de teclas, 34 notas y silencios".
std::string Summary(const Reading& reading);

}  // namespace tecloria::ringtone
