#pragma once

// Tunes as they are published, in and out of Tecloria. No user interface here.
//
//   RTTTL text  ──ReadRtttl──────> symbols, notation, name, tempo, remarks   (rtttl.h)
//   key code    ──ReadKeyCode────> symbols, notation, remarks                (key_code.h)
//   notation    ──ReadNotation───> symbols, notation, remarks                (notation.h)
//   any of them ──ReadRingtone───> whichever of the three the text is
//   symbols     ──WriteRtttl─────> RTTTL text                                (rtttl.h)
//   MIDI file   ──ReadMidiFile───> tracks of notes, tempos, remarks          (midi/midi_file.h)
//               ──ReadMidiMelody─> one voice's symbols, notation, tempo      (midi/midi_melody.h)
//   file bytes  ──ReadTuneFile───> a MIDI file's melody or a text's reading  (tune_file.h)
//
// What every reader shares stays here: the reading and its remarks (reading.h), the text
// decoding (decoding.h) and the telling of a file by what it holds (tune_file.h); each outside
// file format has a folder of its own (midi/).
//
// Every reading keeps the notes as the tune wrote them beside the symbols placed in the phone's
// octaves (Reading::written), for fitting the tune to the phone (fitting/fit.h).

#include <ringtone/key_code.h>
#include <ringtone/notation.h>
#include <ringtone/reading.h>
#include <ringtone/rtttl.h>

#include <string>
#include <string_view>

namespace tecloria::ringtone {

// Reads the text as RTTTL when it holds a colon or an equals sign (the notation and key codes
// have neither). Otherwise as the notation when at least one of its tokens is a note of it and at
// least as many are its notes and rests as are not (no token of a key code is one, and RTTTL notes
// run together with their commas). Otherwise it may be either of the other two (a key code with a
// stray word, RTTTL notes without their header): the reading that gives more notes and rests
// wins, then the one with fewer remarks, then the key code.
Reading ReadRingtone(std::u32string_view text);

// Whether the text is plainly a ring tone, worth offering without being asked (the clipboard's
// text when the import opens): an RTTTL text with both of its colons, a key code of nothing but
// keys, long presses, blanks and commas, either giving at least one note or rest; or the notation
// with every token a note or rest of it and at least one note, as copied from the melody box, so
// that the melody there can be fitted.
bool ReadsAsRingtone(std::u32string_view text);

// What was read, in a line of Spanish (UTF-8): "Tono RTTTL «Nombre», 125 ppm, 34 notas y
// silencios", "Archivo MIDI «Nombre», 120 ppm, 34 notas y silencios", "Código de teclas, 34
// notas y silencios" or "Notación del compositor, 34 notas y silencios". The tempo is the one the
// tune will be played at: b=120 shows 125 ppm. A MIDI file none of whose voices looks like a tune
// says so at the end ("; ninguna voz parece una melodía").
std::string Summary(const Reading& reading);

}  // namespace tecloria::ringtone
