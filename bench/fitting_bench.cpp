// Speed of the transpositions the import dialog weighs at the 49 shifts from -24 to +24: the one
// with the fewest presses, found again on every change for what the phone keeps, and the one a
// tune starts at, found once for the whole tune; a tune of the phone's 50 symbols and one of
// 32,767.
//   <build dir>/bench/tecloria_fitting_bench

#include <benchmark/benchmark.h>
#include <fitting/fit.h>

#include <cstddef>
#include <vector>

namespace {

using tecloria::composer::Symbol;

// A tune as written above the phone's octaves (octaves 2 to 4), with rests, dots, sharps and
// every duration, so that every shift has notes to place and presses to count.
std::vector<Symbol> WrittenTune(std::size_t size) {
    const Symbol pool[] = {
        {false, U'e', 3, 8, false, false},  {false, U'f', 3, 8, false, true},
        {false, U'g', 4, 4, true, false},   {true, 0, 0, 16, false, false},
        {false, U'c', 2, 8, false, false},  {false, U'a', 4, 16, false, true},
        {false, U'b', 3, 32, false, false}, {false, U'd', 4, 2, true, true},
        {true, 0, 0, 4, false, false},      {false, U'c', 5, 1, false, false},
    };
    std::vector<Symbol> tune;
    tune.reserve(size);
    for (std::size_t i = 0; i < size; ++i) tune.push_back(pool[(i * 7 + i / 10) % std::size(pool)]);
    return tune;
}

void BM_BestTransposition(benchmark::State& state) {
    const std::vector<Symbol> tune = WrittenTune(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tecloria::fitting::BestTransposition(tune));
    }
    state.counters["symbols"] = static_cast<double>(tune.size());
}
BENCHMARK(BM_BestTransposition)->Arg(50)->Arg(32767)->Unit(benchmark::kMicrosecond);

void BM_DefaultTransposition(benchmark::State& state) {
    const std::vector<Symbol> tune = WrittenTune(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tecloria::fitting::DefaultTransposition(tune));
    }
    state.counters["symbols"] = static_cast<double>(tune.size());
}
BENCHMARK(BM_DefaultTransposition)->Arg(50)->Arg(32767)->Unit(benchmark::kMicrosecond);

// What the dialog does on a change of the transposition: the tune fitted, the presses of what the
// phone keeps at the shift shown and at the fewest.
void BM_FitAndPresses(benchmark::State& state) {
    namespace fitting = tecloria::fitting;
    const std::vector<Symbol> tune = WrittenTune(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const fitting::Fitted fitted = fitting::Fit(tune, -7);
        benchmark::DoNotOptimize(fitted.symbols.data());
        const auto kept = fitting::Kept(tune, 0);
        benchmark::DoNotOptimize(fitting::CostOf(kept, -7));
        benchmark::DoNotOptimize(fitting::CostOf(kept, fitting::BestTransposition(kept)));
    }
    state.counters["symbols"] = static_cast<double>(tune.size());
}
BENCHMARK(BM_FitAndPresses)->Arg(50)->Arg(32767)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
