#pragma once

// A file the user picked or dropped, by what it holds (never by its name): a MIDI file (it begins
// with "MThd", or "RIFF" and "RMID") or a text to be read as pasted text is. No user interface
// here: the window opens the file, says when it is missing, a folder, not to be read or larger
// than kMaxTuneFileBytes, and hands over its bytes.

#include <ringtone/midi/midi_file.h>
#include <ringtone/midi/midi_melody.h>
#include <ringtone/reading.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace tecloria::ringtone {

// The largest file read as a tune; the longest tunes in any collection are far smaller.
inline constexpr std::size_t kMaxTuneFileBytes = 16 * 1024 * 1024;

struct TuneFile {
    bool midi = false;
    // A text file: its characters (decoding.h: UTF-8, else Latin-1; a byte order mark left out).
    std::u32string text;
    // A MIDI file: as read, its voices, and the one chosen as the melody.
    MidiFile file;
    std::vector<VoiceFacts> voices;
    MidiVoice voice;
    // What the file gives: the text read as ReadRingtone reads it, or the chosen voice's melody.
    Reading reading;
    // Why the file gives no tune, a short Spanish sentence; empty when it gives one.
    std::string problem;
};

TuneFile ReadTuneFile(std::span<const std::byte> bytes);

}  // namespace tecloria::ringtone
