#pragma once

// MIDI files put together byte by byte for the tests and the benchmarks: chunks, tracks of
// events, whole files, and a tune's symbols written as a file the way a converter would.

#include <composer/composer.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tecloria::testing {

using Bytes = std::vector<std::byte>;

inline void Append(Bytes& to, std::initializer_list<int> bytes) {
    for (const int b : bytes) to.push_back(static_cast<std::byte>(b));
}
inline void Append(Bytes& to, std::string_view text) {
    for (const char c : text) to.push_back(static_cast<std::byte>(c));
}
inline void Append(Bytes& to, const Bytes& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}
inline void AppendBig32(Bytes& to, std::uint32_t v) {
    Append(to, {int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)});
}
inline void AppendLittle32(Bytes& to, std::uint32_t v) {
    Append(to, {int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}
// A variable-length number: seven bits a byte, the high bit on all but the last.
inline void AppendVariable(Bytes& to, std::uint32_t v) {
    Bytes groups{static_cast<std::byte>(v & 0x7F)};
    while ((v >>= 7) != 0) groups.push_back(static_cast<std::byte>((v & 0x7F) | 0x80));
    to.insert(to.end(), groups.rbegin(), groups.rend());
}

inline Bytes BytesOf(std::string_view text) {
    Bytes bytes;
    Append(bytes, text);
    return bytes;
}

// A track's events one after another, each after its delta time.
class Track {
public:
    Track& Raw(std::initializer_list<int> bytes) {
        Append(bytes_, bytes);
        return *this;
    }
    Track& Delta(std::uint32_t ticks) {
        AppendVariable(bytes_, ticks);
        return *this;
    }
    Track& On(std::uint32_t delta, int channel, int key, int velocity = 100) {
        return Delta(delta).Raw({0x90 | channel, key, velocity});
    }
    Track& Off(std::uint32_t delta, int channel, int key, int velocity = 64) {
        return Delta(delta).Raw({0x80 | channel, key, velocity});
    }
    Track& Program(std::uint32_t delta, int channel, int program) {
        return Delta(delta).Raw({0xC0 | channel, program});
    }
    Track& Meta(std::uint32_t delta, int type, std::string_view data) {
        Delta(delta).Raw({0xFF, type});
        AppendVariable(bytes_, static_cast<std::uint32_t>(data.size()));
        Append(bytes_, data);
        return *this;
    }
    Track& Name(std::uint32_t delta, std::string_view name) { return Meta(delta, 0x03, name); }
    Track& Tempo(std::uint32_t delta, int microsecondsPerQuarter) {
        const int us = microsecondsPerQuarter;
        return Delta(delta).Raw({0xFF, 0x51, 0x03, (us >> 16) & 0xFF, (us >> 8) & 0xFF, us & 0xFF});
    }
    Track& End(std::uint32_t delta = 0) { return Delta(delta).Raw({0xFF, 0x2F, 0x00}); }

    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// A chunk: its four-letter id, its length (the data's own unless given), its data.
inline Bytes Chunk(std::string_view id, const Bytes& data,
                   std::optional<std::uint32_t> length = std::nullopt) {
    Bytes chunk;
    Append(chunk, id);
    AppendBig32(chunk, length.value_or(static_cast<std::uint32_t>(data.size())));
    Append(chunk, data);
    return chunk;
}

inline Bytes Header(int format, int tracks, int division) {
    Bytes fields;
    Append(fields, {format >> 8, format & 0xFF, tracks >> 8, tracks & 0xFF, division >> 8,
                    division & 0xFF});
    return Chunk("MThd", fields);
}

inline Bytes MidiFileOf(int format, int division, const std::vector<Track>& tracks) {
    Bytes file = Header(format, static_cast<int>(tracks.size()), division);
    for (const Track& track : tracks) Append(file, Chunk("MTrk", track.bytes()));
    return file;
}

// The same wrapped as a RIFF "RMID" file.
inline Bytes Rmid(const Bytes& midi) {
    Bytes body;
    Append(body, "RMID");
    Append(body, "data");
    AppendLittle32(body, static_cast<std::uint32_t>(midi.size()));
    Append(body, midi);
    if (midi.size() % 2 != 0) Append(body, {0});
    Bytes file;
    Append(file, "RIFF");
    AppendLittle32(file, static_cast<std::uint32_t>(body.size()));
    Append(file, body);
    return file;
}

// A note by beats (quarter notes) from the start.
struct BeatNote {
    double start;
    double length;
    int key;
    int channel = 0;
};

// Notes as a track: every note-on and note-off at its tick, note-offs first where both fall
// together, running status where the status repeats; then the end of the track `tail` beats
// after the last note ends.
inline Track TrackOfNotes(const std::vector<BeatNote>& notes, int ticksPerQuarter, double tail = 0,
                          std::string_view name = "") {
    struct Event {
        std::int64_t tick;
        bool on;
        int channel;
        int key;
    };
    std::vector<Event> events;
    std::int64_t last = 0;
    for (const BeatNote& note : notes) {
        const auto start = std::llround(note.start * ticksPerQuarter);
        const auto end = std::llround((note.start + note.length) * ticksPerQuarter);
        events.push_back({start, true, note.channel, note.key});
        events.push_back({end, false, note.channel, note.key});
        last = std::max<std::int64_t>(last, end);
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on);
    });
    Track track;
    if (!name.empty()) track.Name(0, name);
    std::int64_t now = 0;
    int running = -1;
    for (const Event& e : events) {
        track.Delta(static_cast<std::uint32_t>(e.tick - now));
        now = e.tick;
        const int status = 0x90 | e.channel;  // a note-off is a note-on of velocity 0
        if (status != running) track.Raw({status});
        running = status;
        track.Raw({e.key, e.on ? 100 : 0});
    }
    const auto end = last + std::llround(tail * ticksPerQuarter);
    track.End(static_cast<std::uint32_t>(end - now));
    return track;
}

// Ticks a symbol lasts: a whole is four quarter notes, a dot half as long again.
inline std::int64_t TicksOf(const composer::Symbol& symbol, int ticksPerQuarter) {
    const std::int64_t plain = 4LL * ticksPerQuarter / symbol.duration;
    return symbol.dotted ? plain * 3 / 2 : plain;
}

// The key of a note as the phone plays it: c1 is 72, C5; a sharp e or b sounds plain. `octaves`
// moves it by whole octaves.
inline int KeyOf(const composer::Symbol& symbol, int octaves = 0) {
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    const bool sharp = symbol.sharp && symbol.letter != U'e' && symbol.letter != U'b';
    const int step = kSteps[symbol.letter - U'a'] + (sharp ? 1 : 0);
    return 12 * (symbol.octave + 5 + octaves) + step;
}

// A tune's symbols written as a MIDI file the way a ring-tone converter writes one: format 0 (or
// 1, the tempo and name in a first track of their own), the tempo `beatsPerMinute`, the tune's
// name as the track's, every note sounding its whole length, every rest a silence, the track's
// end after the last symbol.
inline Bytes MidiOfSymbols(const std::vector<composer::Symbol>& symbols, std::string_view name,
                           int beatsPerMinute, int ticksPerQuarter = 480, int format = 0,
                           int octaves = 0) {
    Track tune;
    Track conductor;
    Track& first = format == 0 ? tune : conductor;
    first.Name(0, name);
    first.Tempo(0, static_cast<int>(std::lround(60e6 / beatsPerMinute)));
    std::uint32_t wait = 0;
    for (const composer::Symbol& symbol : symbols) {
        const auto ticks = static_cast<std::uint32_t>(TicksOf(symbol, ticksPerQuarter));
        if (symbol.rest) {
            wait += ticks;
            continue;
        }
        tune.On(wait, 0, KeyOf(symbol, octaves));
        tune.Off(ticks, 0, KeyOf(symbol, octaves));
        wait = 0;
    }
    tune.End(wait);
    if (format == 0) return MidiFileOf(0, ticksPerQuarter, {tune});
    conductor.End();
    return MidiFileOf(1, ticksPerQuarter, {conductor, tune});
}

}  // namespace tecloria::testing
