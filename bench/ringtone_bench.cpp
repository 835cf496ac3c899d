// How fast the ring-tone readers are on texts of about a million characters, each at a quarter,
// a half and its full size so that the growth shows. "chars" is the length of one text,
// "chars_per_second" the reading speed.

#include <benchmark/benchmark.h>
#include <ringtone/ringtone.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t kFullSize = 1'000'000;

// `start`, then `unit` over and over, `between` between them, up to `size` characters.
std::u32string RepeatUpTo(std::size_t size, std::u32string_view start, std::u32string_view unit,
                          std::u32string_view between = U"") {
    std::u32string text(start);
    text.reserve(size + unit.size());
    text += unit;
    while (text.size() + between.size() + unit.size() <= size) {
        text += between;
        text += unit;
    }
    return text;
}

// Published tunes' notes in every form: durations, sharps, dots on both sides of the octave,
// pauses, dotted pauses, octaves 5 to 7.
std::u32string Rtttl(std::size_t size) {
    return RepeatUpTo(size, U"Larga:d=4,o=5,b=125:",
                      U"8e6,8d#6,8e6,8d#6,8e6,8b,8d6,8c6,4a,8p,8c,8e,8a,4b,8p.,8e,8g#,8b,"
                      U"4c6.,16f#6,32p,h,4c.7,2g",
                      U",");
}

// The same with blanks and line breaks everywhere and upper case, as pasted from a web page.
std::u32string SpreadRtttl(std::size_t size) {
    return RepeatUpTo(size, U"Larga : D=4, O=5, B=125 :\r\n",
                      U"8E6, 8D#6, 8E6, 8D#6,\r\n 8E6, 8B, 8D6, 8C6, 4A, 8P", U",\r\n ");
}

// The converter's keys of a tune in all three octaves with long presses, sharps and rests.
std::u32string KeyCode(std::size_t size) {
    return RepeatUpTo(size, U"", U"3 8 * 4 # (5) 9 0 1 8 8 * * 2 (6) # 0 9 9 7 * 1 9 9 ");
}

// As collections print them: no spaces.
std::u32string SqueezedKeyCode(std::size_t size) {
    return RepeatUpTo(size, U"", U"38*4#(5)90188**2(6)#0997*199");
}

// Nothing to read anywhere: defaults without an equals sign, notes of no letter, key-code text
// of no key. A remark for every piece, of which a thousand are kept.
std::u32string BrokenRtttl(std::size_t size) {
    std::u32string text = RepeatUpTo(size / 2, U"t:", U"x", U",");
    text += U':';
    return text + RepeatUpTo(size - text.size(), U"", U"x", U",");
}

std::u32string BrokenKeyCode(std::size_t size) { return RepeatUpTo(size, U"", U"x", U" "); }

// The composer's notation, every shape of token, over lines.
std::u32string Notation(std::size_t size) {
    return RepeatUpTo(size, U"", U"8e2 8#f2 4.g2 16- 1c1 32.#a3 2- 16.d2\r\n4#c3", U" ");
}

// Tokens of the notation's shape that enter nothing: an octave, a duration, a dot, a capital.
std::u32string BrokenNotation(std::size_t size) {
    return RepeatUpTo(size, U"", U"8c4 3c1 .c1 8C1 x", U" ");
}

template <std::u32string (*Make)(std::size_t),
          tecloria::ringtone::Reading (*Read)(std::u32string_view), bool kClean = true>
void BM_Read(benchmark::State& state) {
    const std::u32string text = Make(static_cast<std::size_t>(state.range(0)));
    const std::size_t remarks = Read(text).remarks.size();
    if (kClean ? remarks > 1 : remarks < tecloria::ringtone::kMaxRemarks) {
        // A clean text has only the remark on the phone's capacity; a broken one has plenty.
        state.SkipWithError("the text did not read as it should");
        return;
    }
    for (auto _ : state) {
        tecloria::ringtone::Reading reading = Read(text);
        benchmark::DoNotOptimize(reading);
    }
    const auto chars = static_cast<double>(text.size());
    state.counters["chars"] = chars;
    state.counters["chars_per_second"] =
        benchmark::Counter(chars, benchmark::Counter::kIsIterationInvariantRate);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(kFullSize / 4)->Arg(kFullSize / 2)->Arg(kFullSize)->Unit(benchmark::kMillisecond);
}

using tecloria::ringtone::ReadKeyCode;
using tecloria::ringtone::ReadNotation;
using tecloria::ringtone::ReadRingtone;
using tecloria::ringtone::ReadRtttl;

}  // namespace

BENCHMARK(BM_Read<Rtttl, ReadRtttl>)->Name("ReadRtttl")->Apply(Sizes);
BENCHMARK(BM_Read<SpreadRtttl, ReadRtttl>)->Name("ReadRtttlSpread")->Apply(Sizes);
BENCHMARK(BM_Read<KeyCode, ReadKeyCode>)->Name("ReadKeyCode")->Apply(Sizes);
BENCHMARK(BM_Read<SqueezedKeyCode, ReadKeyCode>)->Name("ReadKeyCodeSqueezed")->Apply(Sizes);
BENCHMARK(BM_Read<BrokenRtttl, ReadRtttl, false>)->Name("ReadRtttlBroken")->Apply(Sizes);
BENCHMARK(BM_Read<BrokenKeyCode, ReadKeyCode, false>)->Name("ReadKeyCodeBroken")->Apply(Sizes);
BENCHMARK(BM_Read<Notation, ReadNotation>)->Name("ReadNotation")->Apply(Sizes);
BENCHMARK(BM_Read<BrokenNotation, ReadNotation, false>)->Name("ReadNotationBroken")->Apply(Sizes);
// A key code through ReadRingtone, which first looks whether it is the notation.
BENCHMARK(BM_Read<KeyCode, ReadRingtone>)->Name("ReadRingtoneKeyCode")->Apply(Sizes);

BENCHMARK_MAIN();
