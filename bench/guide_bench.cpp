// Speed of the guide library on a tune of 32,767 tokens: the keys per token, the steps with what
// the phone holds after each, and the melody check.
//   <build dir>/bench/tecloria_guide_bench

#include <benchmark/benchmark.h>
#include <guide/guide_steps.h>
#include <guide/melody_check.h>

#include <string>

namespace {

using namespace tecloria;

// 32,767 tokens of every shape, a fifth of them giving remarks.
conversion::ConversionResult LongConversion() {
    constexpr std::u32string_view kTokens[] = {U"8c1", U"4-",   U"16.#f2", U"8#e2", U"32c3",
                                               U"c",   U"2.a1", U"16#g2",  U"1-",   U"4d2"};
    std::u32string melody;
    for (std::size_t i = 0; i < 32767; ++i) {
        if (i > 0) melody += U' ';
        melody += kTokens[i % std::size(kTokens)];
    }
    return conversion::ConvertMelody(melody);
}

void BM_StepsAndCheck32767Tokens(benchmark::State& state) {
    const conversion::ConversionResult result = LongConversion();
    for (auto _ : state) {
        state.PauseTiming();
        conversion::ConversionResult copy = result;
        state.ResumeTiming();
        const guide::GuideSteps steps(std::move(copy));
        const guide::MelodyCheck check = guide::CheckMelody(steps);
        benchmark::DoNotOptimize(check.remarks.data());
    }
}
BENCHMARK(BM_StepsAndCheck32767Tokens)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
