// Reads arbitrary bytes as a MIDI file, judges its voices and reads the melody of some of them,
// and reads them as a picked tune file; stops with a trap whenever a result breaks what must hold
// for every file: remarks inside the file and in order, notes that are notes and end after they
// start, as many tracks and notes as the bytes can hold, symbols the phone has, notation that
// converts into keys entering exactly those symbols, remarks placed on the symbols.

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <ringtone/midi/midi_file.h>
#include <ringtone/midi/midi_melody.h>
#include <ringtone/tune_file.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <vector>

#include "checks.h"

namespace {

using tecloria::composer::Symbol;
using namespace tecloria::ringtone;

using tecloria::fuzz::Check;
using tecloria::fuzz::IsPhoneSymbol;

bool RemarksInOrder(const std::vector<Remark>& remarks, std::size_t size) {
    std::size_t previous = 0;
    for (const Remark& remark : remarks) {
        if (remark.position > size || remark.length > size - remark.position) return false;
        if (remark.position < previous || remark.text.empty()) return false;
        previous = remark.position;
    }
    return remarks.size() <= kMaxRemarks;
}

void CheckFile(const MidiFile& file, std::size_t size) {
    Check(RemarksInOrder(file.remarks, size), "the file's remarks lie inside it, in order");
    Check(file.format >= 0 && file.format <= 2, "the format is 0, 1 or 2");
    Check(file.tracks.empty() ||
              (file.ticksPerQuarter > 0) != (file.framesPerSecond > 0 && file.ticksPerFrame > 0),
          "the file is timed in ticks per quarter or in frames");
    // Every track takes a chunk's 8 bytes at least, every note 3 bytes and more.
    Check(file.tracks.size() <= size / 8 + 1, "no more tracks than the bytes hold");
    std::size_t notes = 0;
    for (const MidiTrack& track : file.tracks) {
        notes += track.notes.size();
        for (std::size_t i = 0; i < track.notes.size(); ++i) {
            const MidiNote& n = track.notes[i];
            Check(n.channel >= 0 && n.channel < 16 && n.key >= 0 && n.key < 128 && n.velocity > 0 &&
                      n.velocity < 128,
                  "a note's channel, key and velocity are MIDI's");
            Check(n.startTick >= 0 && n.startTick <= n.endTick && n.endTick <= track.endTick,
                  "a note ends after it starts, by the end of its track");
            if (i > 0) {
                const MidiNote& p = track.notes[i - 1];
                Check(p.startTick < n.startTick || (p.startTick == n.startTick && p.key <= n.key),
                      "notes are ordered by start, then key");
            }
        }
        Check(std::is_sorted(
                  track.tempos.begin(), track.tempos.end(),
                  [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; }),
              "a track's tempos are in order");
    }
    Check(notes <= size / 3, "no more notes than the bytes hold");
    for (const TempoChange& tempo : file.tempos) {
        Check(tempo.microsecondsPerQuarter > 0 && tempo.microsecondsPerQuarter < (1 << 24),
              "a tempo is a tempo");
    }
}

void CheckReading(const Reading& r, std::size_t notes) {
    Check(r.format == Format::Midi, "the reading is of a MIDI file");
    Check(std::all_of(r.symbols.begin(), r.symbols.end(), IsPhoneSymbol),
          "every symbol is one the phone has");
    // A note, and rests for no more than 16 beats before it and after the last.
    Check(r.symbols.size() <= 20 * notes, "a handful of symbols a note at most");
    Check(r.written.size() == r.symbols.size(), "a written note for every symbol");
    for (std::size_t i = 0; i < r.symbols.size(); ++i) {
        Symbol placed = r.written[i];
        placed.octave = r.symbols[i].octave;
        Check(placed == r.symbols[i], "the written notes are the symbols but for the octave");
    }
    Check(r.notation == tecloria::composer::NotationOf(r.symbols), "the notation is the symbols'");
    Check(RemarksInOrder(r.remarks, r.symbols.size()), "the remarks lie on the symbols, in order");
    Check(tecloria::fuzz::IsPhoneTempo(r.tempo), "the tempo is one of the phone's");
    Check(r.beatsPerMinute > 0, "the file's tempo is a tempo");
    Check(r.symbols.empty() || !r.symbols.front().rest, "the tune starts with its first note");
    if (r.symbols.size() > 2000) return;  // the conversion is checked by its own fuzzer
    tecloria::fuzz::CheckNotationEnters(r.notation, r.symbols);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    const MidiFile file = ReadMidiFile(bytes);
    CheckFile(file, size);

    const std::vector<MidiVoice> voices = Voices(file);
    const std::vector<VoiceFacts> facts = DescribeVoices(file);
    Check(facts.size() == voices.size(), "the facts of every voice");
    bool percussion = false;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        Check(facts[i].voice == voices[i] && facts[i].notes > 0, "the facts in the voices' order");
        Check(!percussion || voices[i].channel == kPercussionChannel, "the drums come last");
        percussion = voices[i].channel == kPercussionChannel;
    }
    const MidiVoice chosen = DefaultVoice(file);
    const bool any = std::any_of(voices.begin(), voices.end(), [](const MidiVoice& v) {
        return v.channel != kPercussionChannel;
    });
    Check(any ? std::find(voices.begin(), voices.end(), chosen) != voices.end() &&
                    chosen.channel != kPercussionChannel
              : chosen == MidiVoice{},
          "the chosen voice is one of them, never the drums");

    std::size_t notes = 0;
    for (const MidiTrack& track : file.tracks) notes += track.notes.size();
    const Reading melody = ReadMidiMelody(file, chosen);
    CheckReading(melody, notes);
    for (std::size_t i = 0; i < voices.size() && i < 3; ++i) {
        const Reading other = ReadMidiMelody(file, voices[i]);
        CheckReading(other, notes);
        Check(other.noTune == melody.noTune,
              "whether the file has a tune, whichever voice is read");
    }

    const TuneFile tune = ReadTuneFile(bytes);
    Check(tune.midi == LooksLikeMidiFile(bytes) || size == 0 || size > kMaxTuneFileBytes,
          "a file is MIDI by its header");
    Check(tune.problem.empty() == !tune.reading.symbols.empty(),
          "a problem is said exactly when the file gives no tune");
    return 0;
}
