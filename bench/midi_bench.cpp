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
#include <ringtone/midi/midi_file.h>
#include <ringtone/midi/midi_melody.h>
#include <ringtone/tune_file.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "midi_song.h"

namespace {

using tecloria::bench::Song;
using tecloria::testing::Bytes;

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
