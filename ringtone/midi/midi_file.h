#pragma once

// Standard MIDI Files, as sequencers, notation programs and karaoke collections write them:
//
//   "MThd" length  format tracks division         the header: format 0, 1 or 2
//   "MTrk" length  delta event delta event ...    one chunk per track
//
// Formats 0 (one track), 1 (tracks played together) and 2 (tracks that are separate songs);
// division in ticks per quarter note or in SMPTE frames; running status; system exclusive
// messages (F0 and F7) skipped; meta events: the track's first name (03), tempo (51), time
// signature (58) and end of track (2F) used, every other one (texts and lyrics of a karaoke .kar
// among them) skipped; chunks of other kinds skipped; a RIFF "RMID" file unwrapped.
//
// A note-on of velocity 0 is a note-off. A note-off ends the earliest note of that key still
// sounding on that channel in that track; a note still sounding when the track ends ends at the
// track's last event.
//
// Reading never fails: whatever is broken (a chunk cut short, a length beyond the end of the
// file, a message without its status byte or its data, a variable-length number that does not
// end) is said in a remark and the rest is read as well as it can be. Reading takes time and
// memory in proportion to the file's length, whatever its chunks say about themselves.

#include <ringtone/reading.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tecloria::ringtone {

// The percussion channel (channel 10, counting from 1): its keys are drums, not pitches.
inline constexpr int kPercussionChannel = 9;

struct MidiNote {
    int channel;   // 0 to 15
    int key;       // 0 to 127; 60 is middle C (C4), 72 is C5, the phone's lowest c
    int velocity;  // 1 to 127
    std::int64_t startTick;
    std::int64_t endTick;  // at or after startTick
    bool operator==(const MidiNote&) const = default;
};

struct ProgramChange {
    std::int64_t tick;
    int channel;  // 0 to 15
    int program;  // 0 to 127: the General MIDI instrument
    bool operator==(const ProgramChange&) const = default;
};

struct TempoChange {
    std::int64_t tick;
    int microsecondsPerQuarter;  // 1 to 16,777,215
    bool operator==(const TempoChange&) const = default;
};

struct TimeSignature {
    std::int64_t tick;
    int numerator;    // beats in a bar, 1 to 255
    int denominator;  // the beat: 1, 2, 4, 8 ... 128 (a 4 is a quarter note)
    bool operator==(const TimeSignature&) const = default;
};

struct MidiTrack {
    std::string name;             // its first track name, UTF-8; may be empty
    std::vector<MidiNote> notes;  // by startTick, then key
    // Beyond the notes, what the voices of the track are said with:
    std::vector<ProgramChange> programs;  // by tick
    std::vector<TempoChange> tempos;      // its own tempo changes, by tick
    std::int64_t endTick = 0;             // the tick of its last event
};

struct MidiFile {
    int format = 0;
    int ticksPerQuarter = 0;  // 0 when timed in SMPTE frames
    // When timed in SMPTE frames: frames per second (24, 25, 29 for 29.97 drop-frame, or 30) and
    // ticks per frame; 0 otherwise.
    int framesPerSecond = 0;
    int ticksPerFrame = 0;
    std::vector<MidiTrack> tracks;
    // The tempo changes by tick: of every track in formats 0 and 1, where tracks play together;
    // in format 2, where each track is a song of its own, those of the first track (each track
    // keeps its own in MidiTrack::tempos).
    std::vector<TempoChange> tempos;
    std::vector<TimeSignature> timeSignatures;  // the same way, by tick
    std::vector<Remark> remarks;     // position = byte offset in the bytes read, length in bytes
    std::size_t remarksLeftOut = 0;  // remarks beyond kMaxRemarks
};

// The tempo of a file that gives none: 120 quarter notes per minute.
inline constexpr int kMidiDefaultMicrosecondsPerQuarter = 500'000;

// Whether the bytes begin as a MIDI file does: "MThd", or "RIFF", a length, and "RMID".
bool LooksLikeMidiFile(std::span<const std::byte> bytes);

MidiFile ReadMidiFile(std::span<const std::byte> bytes);

// The tempo changes that time `track`: the file's, or in format 2 the track's own.
const std::vector<TempoChange>& TemposOf(const MidiFile& file, std::size_t track);

// Where the ticks of a track fall in seconds from its start, through its tempo changes (or the
// SMPTE frames). Made once for a track; each question then takes a binary search.
class MidiClock {
public:
    MidiClock(const MidiFile& file, std::size_t track);
    double Seconds(std::int64_t tick) const;

private:
    struct Point {
        std::int64_t tick;
        double seconds;
        double secondsPerTick;
    };
    std::vector<Point> points_;  // by tick, the first at tick 0
};

}  // namespace tecloria::ringtone
