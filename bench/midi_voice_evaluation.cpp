// How often the import chooses the tune of a MIDI file, on files whose tune is known: each file's
// tune is the track named `label` (POP909's songs have MELODY, BRIDGE and PIANO tracks). Every
// file is judged as published and again with its track names taken away and its tracks shuffled,
// as most files found on the web come; beside DefaultVoice stands the simplest rule, the voice
// with the fewest chords. For the tune's voice it also measures the reading's length in seconds
// (at the file's tempo the reading keeps) against the file's, from the first note to the last.
//
//   tecloria_midi_voice_evaluation LABEL FILE.mid ...
//
// Prints one line per file the choice missed and the shares at the end.

#include <composer/composer.h>
#include <ringtone/midi/midi_file.h>
#include <ringtone/midi/midi_melody.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tecloria::ringtone;

std::optional<std::vector<std::byte>> Load(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<char> chars((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

MidiVoice FewestChords(const MidiFile& file) {
    std::optional<VoiceFacts> best;
    for (const VoiceFacts& facts : DescribeVoices(file)) {
        if (facts.percussion || facts.notes == 0) continue;
        if (!best || facts.chordShare < best->chordShare) best = facts;
    }
    return best ? best->voice : MidiVoice{};
}

// The reading's length in seconds at its own tempo, against the file's from the voice's first
// note to its last (as the reading has it: its notes of more than 6 beats taken as 6, its silences
// of more than 16 as 16).
double LengthError(const MidiFile& file, MidiVoice voice) {
    const Reading reading = ReadMidiMelody(file, voice);
    double beats = 0;
    for (const tecloria::composer::Symbol& symbol : reading.symbols) {
        beats += 4.0 / symbol.duration * (symbol.dotted ? 1.5 : 1);
    }
    // Rests before the first note and after the last are outside the file's span.
    for (auto s = reading.symbols.rbegin(); s != reading.symbols.rend() && s->rest; ++s) {
        beats -= 4.0 / s->duration * (s->dotted ? 1.5 : 1);
    }
    for (auto s = reading.symbols.begin(); s != reading.symbols.end() && s->rest; ++s) {
        beats -= 4.0 / s->duration * (s->dotted ? 1.5 : 1);
    }
    // The reading plays a note of more than 6 beats (a dotted whole) for 6, the rest of it silent,
    // and shortens a silence of more than 16 beats to 16: so does the file's span here.
    const MidiClock clock(file, voice.track);
    const std::int64_t beat = std::max(file.ticksPerQuarter, 1);
    const std::int64_t sixteen = 16 * beat;
    std::int64_t first = -1;
    std::int64_t end = 0;
    double seconds = 0;
    for (const MidiNote& note : file.tracks[voice.track].notes) {
        if (note.channel != voice.channel) continue;
        if (first < 0) {
            first = end = note.startTick;
        } else if (note.startTick - end > sixteen) {
            seconds += clock.Seconds(end + sixteen) - clock.Seconds(first);
            first = note.startTick;
        }
        end = std::max(end, std::min(note.endTick, note.startTick + 6 * beat));
    }
    seconds += clock.Seconds(end) - clock.Seconds(first);
    const double read = beats * 60 / reading.beatsPerMinute;
    return seconds > 0 ? std::abs(read - seconds) / seconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LABEL FILE.mid ...\n", argv[0]);
        return 2;
    }
    const std::string label = argv[1];
    std::size_t files = 0;
    std::size_t named = 0;
    std::size_t stripped = 0;
    std::size_t fewest = 0;
    std::size_t longer = 0;
    std::size_t noTune = 0;
    double worst = 0;
    std::mt19937 shuffle(31);
    for (int a = 2; a < argc; ++a) {
        const auto bytes = Load(argv[a]);
        if (!bytes) continue;
        MidiFile file = ReadMidiFile(*bytes);
        std::optional<std::size_t> tune;
        for (std::size_t t = 0; t < file.tracks.size(); ++t) {
            if (file.tracks[t].name == label) tune = t;
        }
        if (!tune || file.tracks[*tune].notes.empty()) continue;
        ++files;
        const int channel = file.tracks[*tune].notes.front().channel;
        const bool foundNamed = DefaultVoice(file) == MidiVoice{*tune, channel};
        named += foundNamed;
        const double error = LengthError(file, {*tune, channel});
        worst = std::max(worst, error);
        longer += error > 0.01;

        // The names taken away, the tracks shuffled: where the tune's track went.
        std::vector<std::size_t> order(file.tracks.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), shuffle);
        MidiFile bare = file;
        std::size_t moved = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            bare.tracks[i] = file.tracks[order[i]];
            bare.tracks[i].name.clear();
            if (order[i] == *tune) moved = i;
        }
        const MidiVoice truth{moved, channel};
        const bool foundBare = DefaultVoice(bare) == truth;
        stripped += foundBare;
        noTune += ReadMidiMelody(bare, DefaultVoice(bare)).noTune;
        fewest += FewestChords(bare) == truth;
        if (!foundBare || !foundNamed) {
            const MidiVoice chosen = DefaultVoice(bare);
            const std::string instead =
                chosen.track < order.size() ? file.tracks[order[chosen.track]].name : "?";
            std::printf("%s: %s%s instead\n", argv[a], foundNamed ? "" : "named: missed; ",
                        instead.c_str());
        }
    }
    if (files == 0) {
        std::fprintf(stderr, "no file has a track named %s\n", label.c_str());
        return 1;
    }
    const auto share = [&](std::size_t n) { return 100.0 * static_cast<double>(n) / files; };
    std::printf("files: %zu\n", files);
    std::printf("tune found, names as published:     %5.1f %%\n", share(named));
    std::printf("tune found, names taken away:       %5.1f %%\n", share(stripped));
    std::printf("the fewest chords, names taken away: %5.1f %%\n", share(fewest));
    std::printf("said to have no tune:               %5.1f %%\n", share(noTune));
    std::printf("tune's length off by more than 1 %%: %5.1f %% of the files (worst %.1f %%)\n",
                share(longer), 100 * worst);
    return 0;
}
