#pragma once

// The tune of a MIDI file, for a phone that plays one note at a time.
//
//   MidiFile ──Voices──────────> every track x channel that has notes
//            ──DescribeVoices──> what the voice list shows of each (name, instrument, notes ...)
//            ──DefaultVoice────> the one that carries the tune, as the program judges
//            ──ReadMidiMelody──> that voice as the composer's symbols (reading.h)
//
// A voice is the notes of one track on one channel. The percussion channel (10) holds drums,
// not a tune: it is listed last and never chosen by itself.
//
// The melody is read in beats: each note and silence becomes the phone's length nearest to it
// (1, 2, 4, 8, 16 or 32, notes also dotted), and what each rounding gains or loses is carried to
// the next one, so the tune keeps its length and its notes fall on their beats: none starts more
// than a quarter of a beat from where the file has it (a note between two of the lengths takes
// the shorter and a rest). Rests are never dotted: a silence becomes the fewest rests, longest
// first; one too short for a 1/32 rest (a note played a little short) goes to the notes around
// it. Where notes sound together the highest is kept, and a lower part beneath a held note is
// left out. The silence before the voice's first note is left out, as is one of a whole bar or
// more after its last one (the other voices play there; a shorter one is kept); one of more than
// 16 beats inside the tune is shortened to 16, and a note longer than a dotted whole plays as
// one, the rest of it silent. The tempo is the phone's nearest to the file's under which the
// voice's notes sound for the most seconds, the file's changes of tempo said in one remark. The
// notes move by whole octaves into the phone's three when that brings them all in, as an RTTTL
// tune's do (key 72, C5, is the phone's c1); a voice wider than that moves by the whole octaves
// that leave the fewest notes outside, and those are played at the nearest end. Remarks, with
// the time of the note in the file ("0:12,5"), say what could not be kept.

#include <ringtone/midi/midi_file.h>
#include <ringtone/reading.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tecloria::ringtone {

struct MidiVoice {
    std::size_t track = 0;
    int channel = 0;  // 0 to 15; kPercussionChannel holds the drums
    bool operator==(const MidiVoice&) const = default;
};

// Every track x channel with notes: by track and channel, the percussion channel's last.
std::vector<MidiVoice> Voices(const MidiFile& file);

// What the voice list shows of a voice.
struct VoiceFacts {
    MidiVoice voice;
    std::string name;  // the track's name, or "Pista N" (N counts tracks from 1)
    // Its General MIDI instrument in Spanish; on channel 10 its drum kit ("Batería estándar").
    std::string instrument;
    int program = 0;  // 0 to 127, the instrument's number (0 when the file sets none)
    std::size_t notes = 0;
    int lowestKey = 0;
    int highestKey = 0;
    std::string range;  // "C4 a G5" (one note: "C4")
    // Of the time the voice sounds, the share with two keys or more at once (0 to 1).
    double chordShare = 0;
    bool percussion = false;
    bool melody = false;  // the voice DefaultVoice chooses
};

// The facts of every voice, in the order of Voices(); the one that carries the tune marked.
std::vector<VoiceFacts> DescribeVoices(const MidiFile& file);

// One line for the voice list: "Melodía (canal 1): Flauta, 120 notas, C5 a A6, sin acordes".
std::string Describe(const VoiceFacts& facts);

// The voice that carries the tune, judged by what it plays: one note at a time (the same key
// struck by two parts at once is no chord), in steps and small leaps, through most of the song,
// above the bass; a track named for it (melodía, melody, lead, voz ...) counts for much, one named
// for an accompaniment (bajo, bass, acordes, drums ...) or an instrument that accompanies (basses,
// pads) against. Never the percussion channel: a file with nothing else gives its first track's
// channel 1, a voice with no notes, as does a file with no notes at all.
MidiVoice DefaultVoice(const MidiFile& file);

// The voice's melody: format Midi, the symbols and the same notes as written (`written`), the
// notation, the tempo (`beatsPerMinute` the file's own under which the voice sounds longest,
// `tempo` the phone's nearest, the slower of two as near), the song's name: in format 1 the first
// track's when it holds no notes and its name is a title (not "Track 1", "control track" ...), else
// the voice's track's when that is one, else none. `noTune` when no voice of the file looks like a
// tune. The file's own remarks come first, at position 0; the reading's remarks are placed on the
// symbols they are about (position and length count symbols).
Reading ReadMidiMelody(const MidiFile& file, MidiVoice voice);

// The name of a key: "C4" is 60, "F#5" is 78 (octaves of the MIDI numbering, where key 0 is C-1).
std::string NoteName(int key);

// The General MIDI instrument `program` (0 to 127), in Spanish: "Piano de cola", "Flauta" ...
std::string_view InstrumentName(int program);

// The drum kit `program` chooses on the percussion channel, in Spanish: "Batería estándar",
// "Batería de jazz", "Percusión de orquesta" ...
std::string_view DrumKitName(int program);

}  // namespace tecloria::ringtone
