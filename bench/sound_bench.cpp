// How fast the melody renderer makes samples at 48 kHz, in blocks as a sound output asks for
// them. "x_real_time" is how many seconds of sound one second of rendering gives: a player needs
// 1, and a machine busy with other work is safe from about 500 on.

#include <benchmark/benchmark.h>
#include <composer/composer.h>
#include <sound/melody_renderer.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using tecloria::composer::Symbol;

// A tune with every duration, dots, sharps, rests and all three octaves, repeated.
std::vector<Symbol> Tune(std::size_t length) {
    const Symbol notes[] = {
        {false, U'e', 2, 8, false, false},  {false, U'd', 2, 8, false, true},
        {false, U'b', 1, 16, false, false}, {true, 0, 0, 8, false, false},
        {false, U'a', 1, 4, true, false},   {false, U'c', 3, 32, false, false},
        {false, U'f', 2, 16, true, true},   {false, U'g', 3, 2, false, false},
        {true, 0, 0, 32, false, false},     {false, U'c', 1, 1, false, false},
    };
    std::vector<Symbol> symbols;
    for (std::size_t i = 0; i < length; ++i) symbols.push_back(notes[i % std::size(notes)]);
    return symbols;
}

void BM_Render(benchmark::State& state) {
    const std::vector<Symbol> symbols = Tune(50);
    std::vector<std::int16_t> block(static_cast<std::size_t>(state.range(0)));
    std::uint64_t samples = 0;
    for (auto _ : state) {
        tecloria::sound::MelodyRenderer renderer(symbols, 125);
        while (const std::size_t written = renderer.Render(block)) {
            samples += written;
            benchmark::DoNotOptimize(block.data());
        }
    }
    state.counters["x_real_time"] = benchmark::Counter(
        static_cast<double>(samples) / tecloria::sound::kSampleRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Render)->Arg(64)->Arg(1024)->Arg(16384)->Unit(benchmark::kMillisecond);

// A melody the size of the largest a player gets (32,767 symbols, over an hour at 125 ppm): the
// time to set it up and render its first block, which is what delays the first sound.
void BM_FirstBlockOfALongMelody(benchmark::State& state) {
    const std::vector<Symbol> symbols = Tune(32767);
    std::vector<std::int16_t> block(4096);
    for (auto _ : state) {
        tecloria::sound::MelodyRenderer renderer(symbols, 125);
        benchmark::DoNotOptimize(renderer.Render(block));
    }
}
BENCHMARK(BM_FirstBlockOfALongMelody)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
