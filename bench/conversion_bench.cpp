// How fast ConvertMelody is on inputs of about a million characters, each kind at a quarter, a
// half and its full size so that the growth shows. "chars" is the length of one input,
// "chars_per_second" the conversion speed. The time is that of the ConvertMelody call, which
// builds the whole result; freeing the result afterwards is not counted. The Reference/ entries
// time the tests' rule-by-rule reference conversion on the same inputs, the yardstick for how
// much the engine's own ways of doing things are worth (not on nested line breaks, where
// removing pairs until none is left takes one pass over the text per level of nesting).

#include <benchmark/benchmark.h>
#include <conversion/melody_conversion.h>

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "reference_conversion.h"

namespace {

constexpr std::int64_t kFullSize = 1'000'000;

// Real tunes between them holding every token shape: plain, sharp, dotted and dotted sharp notes
// with one- and two-digit durations, in all three octaves, and rests of every duration.
constexpr std::u32string_view kTunes[] = {
    U"8e2 8#d2 8e2 8#d2 8e2 8b1 8d2 8c2 4a1 8- 8c1 8e1 8a1 4b1 8- 8e1 8#g1 8b1 4c2",
    U"8e2 8d2 4#f1 4#g1 8#c2 8b1 4d1 4e1 8b1 8a1 4#c1 4e1 2a1 4-",
    U"4c1 4c1 4g1 4g1 4a1 4a1 2g1 4f1 4f1 4e1 4e1 4d1 4d1 2c1 2-",
    U"4.e2 8d2 4c2 4.d2 8e2 4f2 16.#f2 32- 16#f2 16c1 1c1 2- 32c3 16.c1 8.#c1 16- 1-",
    U"16g2 16#f2 16g2 16a2 8.b2 16c3 8b2 8.#g2 32e3 2a1 16#c3 4.#d2 16.a1 8c3 32-",
};

// Appends whole tunes, separated by `separator`, until the text reaches `size` characters; the
// last one is cut at a token so that every token stays well formed.
std::u32string RepeatTunes(std::size_t size, std::u32string_view separator) {
    std::u32string text;
    text.reserve(size + 200);
    for (std::size_t i = 0; text.size() < size; ++i) {
        if (!text.empty()) text += separator;
        text += kTunes[i % std::size(kTunes)];
    }
    const auto cut = text.rfind(U' ', size);
    text.resize(cut == std::u32string::npos ? size : cut);
    return text;
}

std::u32string TypicalMelody(std::size_t size) { return RepeatTunes(size, U" "); }

std::u32string ManyLines(std::size_t size) { return RepeatTunes(size, U" \r\n"); }

// A third of the text spaces before the melody, a third inside it, the rest after it.
std::u32string SpacesEverywhere(std::size_t size) {
    const std::u32string tune(kTunes[0]);
    const std::size_t run = (size - 2 * tune.size()) / 3;
    std::u32string text(run, U' ');
    text += tune;
    text.append(run, U' ');
    text += tune;
    text.append(size - text.size(), U' ');
    return text;
}

// Carriage returns, then as many line feeds: every pair nests inside the next, and it all goes.
std::u32string NestedLineBreaks(std::size_t size) {
    std::u32string text(size / 2, U'\r');
    text.append(size - size / 2, U'\n');
    return text;
}

// A single token with no space, dot or dash: too long to be a note, so it is ignored.
std::u32string HugeToken(std::size_t size) {
    std::u32string text;
    text.reserve(size);
    constexpr std::u32string_view kNotes = U"8c116#f24e2";
    while (text.size() < size) text += kNotes.substr(0, size - text.size());
    return text;
}

// `size` tokens of one character each (ignored letters), so about twice as many characters.
std::u32string OneCharacterTokens(std::size_t size) {
    constexpr std::u32string_view kLetters = U"cdefgab";
    std::u32string text;
    text.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        if (i > 0) text.push_back(U' ');
        text.push_back(kLetters[i % kLetters.size()]);
    }
    return text;
}

// The typical melody with a note letter that no key enters as its very last token.
std::u32string BadTokenAtEnd(std::size_t size) {
    std::u32string text = TypicalMelody(size - 4);
    text += U" 8h1";
    return text;
}

using Conversion = tecloria::conversion::ConversionResult (*)(std::u32string_view);

template <std::u32string (*Make)(std::size_t), bool kFails = false,
          Conversion Convert = tecloria::conversion::ConvertMelody>
void BM_Convert(benchmark::State& state) {
    const std::u32string text = Make(static_cast<std::size_t>(state.range(0)));
    // Run once outside the timing to make sure the input is what its name says.
    if (Convert(text).failed != kFails) {
        state.SkipWithError("the input did not convert as expected");
        return;
    }
    for (auto _ : state) {
        tecloria::conversion::ConversionResult result = Convert(text);
        benchmark::DoNotOptimize(result);
        // Only the conversion is timed: freeing its result later is the caller's business.
        state.PauseTiming();
        result = {};
        state.ResumeTiming();
    }
    const auto chars = static_cast<double>(text.size());
    state.counters["chars"] = chars;
    state.counters["chars_per_second"] =
        benchmark::Counter(chars, benchmark::Counter::kIsIterationInvariantRate);
}

// With --benchmark_repetitions, the fastest repetition is reported next to the median: on a busy
// machine it is the steadier figure.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(kFullSize / 4)->Arg(kFullSize / 2)->Arg(kFullSize)->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min", Fastest);
}

}  // namespace

BENCHMARK(BM_Convert<TypicalMelody>)->Name("TypicalMelody")->Apply(Sizes);
BENCHMARK(BM_Convert<ManyLines>)->Name("ManyLines")->Apply(Sizes);
BENCHMARK(BM_Convert<SpacesEverywhere>)->Name("SpacesEverywhere")->Apply(Sizes);
BENCHMARK(BM_Convert<NestedLineBreaks>)->Name("NestedLineBreaks")->Apply(Sizes);
BENCHMARK(BM_Convert<HugeToken>)->Name("HugeToken")->Apply(Sizes);
BENCHMARK(BM_Convert<OneCharacterTokens>)->Name("OneCharacterTokens")->Apply(Sizes);
BENCHMARK(BM_Convert<BadTokenAtEnd, true>)->Name("BadTokenAtEnd")->Apply(Sizes);

constexpr Conversion kReference = tecloria::testing::ReferenceConversion;
BENCHMARK(BM_Convert<TypicalMelody, false, kReference>)
    ->Name("Reference/TypicalMelody")
    ->Apply(Sizes);
BENCHMARK(BM_Convert<ManyLines, false, kReference>)->Name("Reference/ManyLines")->Apply(Sizes);
BENCHMARK(BM_Convert<SpacesEverywhere, false, kReference>)
    ->Name("Reference/SpacesEverywhere")
    ->Apply(Sizes);
BENCHMARK(BM_Convert<HugeToken, false, kReference>)->Name("Reference/HugeToken")->Apply(Sizes);
BENCHMARK(BM_Convert<OneCharacterTokens, false, kReference>)
    ->Name("Reference/OneCharacterTokens")
    ->Apply(Sizes);
BENCHMARK(BM_Convert<BadTokenAtEnd, true, kReference>)
    ->Name("Reference/BadTokenAtEnd")
    ->Apply(Sizes);

// One result of a million characters takes about 18 MB. By default glibc hands freed memory of
// that size back to the kernel, and every iteration then pays for fresh pages again (about 3 us
// a page on a virtual machine, more than the conversion itself). The benchmarks measure the
// conversion, so the allocator keeps its memory between iterations, as it does in any process
// that converts more than once; --default_allocator measures with glibc's own settings.
int main(int argc, char** argv) {
    bool defaultAllocator = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--default_allocator") == 0) {
            defaultAllocator = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (!defaultAllocator) {
        mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
