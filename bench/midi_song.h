#pragma once

// MIDI files built like a song's for the benchmarks: a tempo track, a tune in eighths (its last a
// dotted quarter and a rest), a chord a beat, a bass line on the beats and drums in sixteenths,
// all in running status, about 40 notes a bar; five tracks, the tune the second.

#include <cstddef>
#include <string_view>

#include "midi_bytes.h"

namespace tecloria::bench {

inline constexpr int kSongTicks = 480;

// Bars of 4/4 until the file reaches `size` bytes.
inline testing::Bytes Song(std::size_t size) {
    testing::Track conductor;
    conductor.Name(0, "Canción").Tempo(0, 500'000).Meta(0, 0x58, std::string_view("\4\2\30\10", 4));
    testing::Track tune;
    tune.Name(0, "Melodía").Program(0, 0, 73);
    testing::Track chords;
    chords.Name(0, "Piano").Program(0, 1, 0);
    testing::Track bass;
    bass.Name(0, "Bajo").Program(0, 2, 33);
    testing::Track drums;
    drums.Name(0, "Batería");
    const int melody[] = {76, 74, 72, 74, 76, 76, 76, 77, 79, 77, 76, 74, 72, 74, 76, 72};
    const int roots[] = {48, 53, 55, 48};
    std::size_t bytes = 0;
    for (int bar = 0; bytes < size; ++bar) {
        const std::size_t before = tune.bytes().size() + chords.bytes().size() +
                                   bass.bytes().size() + drums.bytes().size();
        // The tune in eighths, the last of each bar a dotted quarter and a rest.
        for (int i = 0; i < 8; ++i) {
            const int key = melody[(bar * 8 + i) % 16];
            tune.Delta(0).Raw({0x90, key, 96}).Delta(kSongTicks / 2 - 20).Raw({key, 0});
            if (i < 7) tune.Delta(20);
        }
        tune.Delta(20);
        // A chord a beat.
        const int root = roots[bar % 4];
        for (int beat = 0; beat < 4; ++beat) {
            chords.Delta(0).Raw({0x91, root + 12, 70, 0, root + 16, 70, 0, root + 19, 70});
            chords.Delta(kSongTicks).Raw({root + 12, 0, 0, root + 16, 0, 0, root + 19, 0});
        }
        // The bass on each beat.
        for (int beat = 0; beat < 4; ++beat) {
            bass.Delta(0).Raw({0x92, root - 12 + beat % 2 * 7, 90});
            bass.Delta(kSongTicks).Raw({root - 12 + beat % 2 * 7, 0});
        }
        // Drums in sixteenths.
        for (int i = 0; i < 16; ++i) {
            const int key = i % 4 == 0 ? 36 : i % 4 == 2 ? 38 : 42;
            drums.Delta(0).Raw({0x99, key, 100}).Delta(kSongTicks / 4).Raw({key, 0});
        }
        bytes += tune.bytes().size() + chords.bytes().size() + bass.bytes().size() +
                 drums.bytes().size() - before;
    }
    conductor.End();
    tune.End();
    chords.End();
    bass.End();
    drums.End();
    return testing::MidiFileOf(1, kSongTicks, {conductor, tune, chords, bass, drums});
}

}  // namespace tecloria::bench
