// How fast MIDI files are read and imported, on files of 10 KB to 10 MB built like a song's:
// a tempo track, a tune, a chord accompaniment, a bass line and drums, in running status.
// "bytes" is the size of one file, "bytes_per_second" the speed, "notes" how many it holds.
//
//   ReadMidiFile    the file's tracks, notes and tempos
//   ImportMidiFile  what the import does with a picked file: read it, judge its voices, read the
//                   melody of the one chosen (ReadTuneFile)
//   ChangeVoice     the melody of another voice of a file already read, as when the user picks
//                   one in the voice list

#include <benchmark/benchmark.h>
#include <ringtone/midi_file.h>
#include <ringtone/midi_melody.h>
#include <ringtone/tune_file.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "midi_bytes.h"

namespace {

using tecloria::testing::Bytes;
using tecloria::testing::MidiFileOf;
using tecloria::testing::Track;

constexpr int kTicks = 480;

// Bars of 4/4 until the file reaches `size` bytes.
Bytes Song(std::size_t size) {
    Track conductor;
    conductor.Name(0, "Canción").Tempo(0, 500'000).Meta(0, 0x58, std::string_view("\4\2\30\10", 4));
    Track tune;
    tune.Name(0, "Melodía").Program(0, 0, 73);
    Track chords;
    chords.Name(0, "Piano").Program(0, 1, 0);
    Track bass;
    bass.Name(0, "Bajo").Program(0, 2, 33);
    Track drums;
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
            tune.Delta(0).Raw({0x90, key, 96}).Delta(kTicks / 2 - 20).Raw({key, 0});
            if (i < 7) tune.Delta(20);
        }
        tune.Delta(20);
        // A chord a beat.
        const int root = roots[bar % 4];
        for (int beat = 0; beat < 4; ++beat) {
            chords.Delta(0).Raw({0x91, root + 12, 70, 0, root + 16, 70, 0, root + 19, 70});
            chords.Delta(kTicks).Raw({root + 12, 0, 0, root + 16, 0, 0, root + 19, 0});
        }
        // The bass on each beat.
        for (int beat = 0; beat < 4; ++beat) {
            bass.Delta(0).Raw({0x92, root - 12 + beat % 2 * 7, 90});
            bass.Delta(kTicks).Raw({root - 12 + beat % 2 * 7, 0});
        }
        // Drums in sixteenths.
        for (int i = 0; i < 16; ++i) {
            const int key = i % 4 == 0 ? 36 : i % 4 == 2 ? 38 : 42;
            drums.Delta(0).Raw({0x99, key, 100}).Delta(kTicks / 4).Raw({key, 0});
        }
        bytes += tune.bytes().size() + chords.bytes().size() + bass.bytes().size() +
                 drums.bytes().size() - before;
    }
    conductor.End();
    tune.End();
    chords.End();
    bass.End();
    drums.End();
    return MidiFileOf(1, kTicks, {conductor, tune, chords, bass, drums});
}

void Count(benchmark::State& state, const Bytes& file) {
    const auto bytes = static_cast<double>(file.size());
    state.counters["bytes"] = bytes;
    state.counters["bytes_per_second"] =
        benchmark::Counter(bytes, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReadMidiFile(benchmark::State& state) {
    const Bytes file = Song(static_cast<std::size_t>(state.range(0)));
    std::size_t notes = 0;
    for (const auto& track : tecloria::ringtone::ReadMidiFile(file).tracks) {
        notes += track.notes.size();
    }
    for (auto _ : state) {
        tecloria::ringtone::MidiFile read = tecloria::ringtone::ReadMidiFile(file);
        benchmark::DoNotOptimize(read);
    }
    Count(state, file);
    state.counters["notes"] = static_cast<double>(notes);
}

void BM_ImportMidiFile(benchmark::State& state) {
    const Bytes file = Song(static_cast<std::size_t>(state.range(0)));
    const tecloria::ringtone::TuneFile check = tecloria::ringtone::ReadTuneFile(file);
    if (check.voice != tecloria::ringtone::MidiVoice{1, 0} || check.reading.symbols.empty()) {
        state.SkipWithError("the tune was not the voice chosen");
        return;
    }
    for (auto _ : state) {
        tecloria::ringtone::TuneFile tune = tecloria::ringtone::ReadTuneFile(file);
        benchmark::DoNotOptimize(tune);
    }
    Count(state, file);
    state.counters["symbols"] = static_cast<double>(check.reading.symbols.size());
}

void BM_ChangeVoice(benchmark::State& state) {
    const Bytes file = Song(static_cast<std::size_t>(state.range(0)));
    const tecloria::ringtone::MidiFile read = tecloria::ringtone::ReadMidiFile(file);
    for (auto _ : state) {
        tecloria::ringtone::Reading chords = tecloria::ringtone::ReadMidiMelody(read, {2, 1});
        benchmark::DoNotOptimize(chords);
    }
    Count(state, file);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ReadMidiFile)->Name("ReadMidiFile")->Apply(Sizes);
BENCHMARK(BM_ImportMidiFile)->Name("ImportMidiFile")->Apply(Sizes);
BENCHMARK(BM_ChangeVoice)
    ->Name("ChangeVoice")
    ->Arg(50'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
