// The melody as samples: its length, its pitch measured from the samples, the silence of rests and
// of the gap after every note, the soft edges, and the same samples whatever the block size.

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <gtest/gtest.h>
#include <sound/melody_renderer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "melody_generator.h"
#include "melody_symbols.h"
#include "sound_measure.h"

namespace tecloria::sound {
namespace {

using composer::Symbol;
using ::tecloria::testing::SymbolsOfMelody;

// The pitch of the first `count` samples.
double MeasuredHertz(const std::vector<std::int16_t>& samples, std::size_t count, int rate) {
    // The count must not exceed the number of samples, as span::first does not check it. Callers
    // pass the sounding length, so the silent gap does not disturb the measurement.
    return ::tecloria::testing::MeasuredHertz(std::span(samples).first(count), rate);
}

// The buffer has 100 samples to spare, so a renderer that ran past its own total would return too
// many instead of being cut off at the right length.
std::vector<std::int16_t> RenderWhole(MelodyRenderer& renderer) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(renderer.totalSamples()) + 100);
    samples.resize(renderer.Render(samples));
    return samples;
}

// A block that is not filled marks the end. When the length is a multiple of the block size, one
// more call returns 0 and ends the loop. The size must not be 0, because 0 written is never less
// than 0 and the loop would not stop.
std::vector<std::int16_t> RenderInBlocks(MelodyRenderer& renderer, std::size_t blockSize) {
    std::vector<std::int16_t> samples;
    std::vector<std::int16_t> block(blockSize);
    while (true) {
        const std::size_t written = renderer.Render(block);
        samples.insert(samples.end(), block.begin(), block.begin() + written);
        if (written < blockSize) break;
    }
    return samples;
}

// Searches backwards for the last sample that is not zero and counts up to and including it: 0, 5,
// 0, 0 gives 2. Zeros inside the tone do not matter, and pure silence gives 0.
std::size_t SoundingLength(const std::vector<std::int16_t>& samples) {
    const auto last =
        std::find_if(samples.rbegin(), samples.rend(), [](std::int16_t s) { return s != 0; });
    return static_cast<std::size_t>(samples.rend() - last);
}

// Takes the range from `from` up to but not including `to`; an empty range gives 0. As an int, the
// magnitude of -32768 fits.
int PeakOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    return peak;
}

// The pitches are written out as numbers, so the test does not lean on composer::FrequencyOf for
// what it expects.
struct NoteCase {
    std::u32string_view note;
    int tempo;
    double hertz;  // as the composer plays it
};

TEST(MelodyRenderer, OneNoteHasItsLengthPitchGapAndSoftEdges) {
    const NoteCase cases[] = {
        {U"4a1", 125, 880.0},     {U"4c2", 125, 1046.502},  {U"4b3", 125, 3951.066},
        {U"4c1", 100, 523.251},   {U"32c1", 250, 523.251},  {U"32.#g3", 250, 3322.438},
        {U"8.#f2", 63, 1479.978}, {U"16#a1", 200, 932.328}, {U"2d3", 50, 2349.318},
        {U"1.g1", 40, 783.991},   {U"8e1", 80, 659.255},    {U"16#e2", 160, 1318.510},
        {U"2#b3", 40, 3951.066},  {U"4.f1", 125, 698.456},  {U"32#d2", 160, 1244.508},
    };
    for (const auto& c : cases) {
        for (const int rate : {48000, 44100}) {
            SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(std::u32string(c.note))
                                              << " at " << c.tempo << " ppm, " << rate << " Hz");
            const std::vector<Symbol> symbols = SymbolsOfMelody(c.note);
            MelodyRenderer renderer(symbols, c.tempo, rate);
            const double seconds = composer::SecondsOf(symbols[0], c.tempo);
            // The length is the exact time rounded to the nearest sample. 8.#f2 at 63 lasts 0.714
            // s, which is 34285.71 samples at 48 kHz, so 34286 are expected.
            ASSERT_EQ(renderer.totalSamples(), std::llround(seconds * rate));
            const std::vector<std::int16_t> samples = RenderWhole(renderer);
            ASSERT_EQ(samples.size(), renderer.totalSamples());
            EXPECT_TRUE(renderer.atEnd());

            // The silent end: a tenth of the note, at most 40 ms.
            const std::size_t sounding = SoundingLength(samples);
            const double gap = static_cast<double>(samples.size() - sounding) / rate;
            // 4c2 at 125 lasts 0.48 s, and a tenth of that is over the limit, so its gap is 40 ms;
            // 32c1 at 250 lasts 30 ms and gets 3 ms. The tolerance of one and a half samples
            // covers rounding and a faded last sample that is itself zero.
            EXPECT_NEAR(gap, std::min(seconds / 10, 0.040), 1.5 / rate);

            // One percent is well below the six percent or so between neighbouring semitones, so a
            // note that is a semitone off fails.
            EXPECT_NEAR(MeasuredHertz(samples, sounding, rate), c.hertz, c.hertz / 100);

            // 30% of full scale, reached only after a fade in, left through a fade out.
            const std::size_t fade = static_cast<std::size_t>(0.002 * rate);
            EXPECT_EQ(PeakOf(samples, 0, sounding), kAmplitude);
            EXPECT_LE(std::abs(samples[0]), kAmplitude / 50);
            EXPECT_LE(std::abs(samples[sounding - 1]), kAmplitude / 50);
            EXPECT_LE(PeakOf(samples, 0, fade / 4), kAmplitude / 3);
            EXPECT_LE(PeakOf(samples, sounding - fade / 4, sounding), kAmplitude / 3);
            // The full peak must also be found between the fades. Even the shortest case, 32c1 at
            // 250, sounds for 27 ms and leaves room for this.
            EXPECT_EQ(PeakOf(samples, fade, sounding - fade), kAmplitude);
        }
    }
}

TEST(MelodyRenderer, RestsAreSilentForTheirWholeLength) {
    for (const std::u32string_view melody : {U"1-", U"32-", U"4- 16- 2-", U"8-"}) {
        for (const int tempo : {40, 125, 250}) {
            const std::vector<Symbol> symbols = SymbolsOfMelody(melody);
            MelodyRenderer renderer(symbols, tempo);
            double seconds = 0;
            for (const Symbol& s : symbols) seconds += composer::SecondsOf(s, tempo);
            const std::vector<std::int16_t> samples = RenderWhole(renderer);
            // The seconds are added up first and rounded once, so rounding errors do not pile up
            // over the symbols. At tempo 40, 4- 16- 2- takes 1.5 + 0.375 + 3 = 4.875 s.
            EXPECT_EQ(samples.size(), std::llround(seconds * kSampleRate));
            EXPECT_EQ(PeakOf(samples, 0, samples.size()), 0);
        }
    }
}

// Each symbol sounds within its own samples: a note's tone, then its gap, then the next symbol. A
// repeated note is heard twice.
TEST(MelodyRenderer, SymbolsFollowEachOtherWithTheGapBetween) {
    const std::vector<Symbol> symbols = SymbolsOfMelody(U"8a1 8a1 4- 16c2 16c2 2.#c3 32-");
    MelodyRenderer renderer(symbols, 125);
    const std::vector<std::int16_t> samples = RenderWhole(renderer);
    // The renderer above is given no rate, so the cursor's boundaries match its samples only while
    // kSampleRate is the renderer's default.
    SymbolCursor cursor(symbols, 125, kSampleRate);
    for (std::size_t i = 0; i < symbols.size(); ++i, cursor.Next()) {
        SCOPED_TRACE(i);
        // Each symbol is cut out before it is measured, since SoundingLength looks for the last
        // sound in what it is given and would otherwise run on into later notes.
        const std::vector<std::int16_t> own(samples.begin() + cursor.begin(),
                                            samples.begin() + cursor.end());
        if (symbols[i].rest) {
            EXPECT_EQ(PeakOf(own, 0, own.size()), 0);
            continue;
        }
        const std::size_t sounding = SoundingLength(own);
        const double seconds = composer::SecondsOf(symbols[i], 125);
        EXPECT_NEAR(static_cast<double>(own.size() - sounding) / kSampleRate,
                    std::min(seconds / 10, 0.040), 1.5 / kSampleRate);
        EXPECT_NEAR(MeasuredHertz(own, sounding, kSampleRate), composer::FrequencyOf(symbols[i]),
                    composer::FrequencyOf(symbols[i]) / 100);
        // The first and the last sample of a note both belong to it; the sample at cursor.end() is
        // already the next symbol's.
        EXPECT_EQ(renderer.SymbolAt(cursor.begin()), i);
        EXPECT_EQ(renderer.SymbolAt(cursor.end() - 1), i);
    }
    EXPECT_EQ(renderer.SymbolAt(renderer.totalSamples()), symbols.size());
    EXPECT_EQ(renderer.SymbolAt(0), 0u);
}

TEST(MelodyRenderer, AnyBlockSizeGivesTheSameSamples) {
    const std::vector<Symbol> symbols =
        SymbolsOfMelody(U"8c1 16- 8.#f2 4b3 32e1 2- 32.#g2 16a1 16a1 1c3");
    MelodyRenderer whole(symbols, 160);
    const std::vector<std::int16_t> expected = RenderWhole(whole);
    // The small sizes cut through fades, gaps and symbol boundaries at many places. The melody has
    // 167625 samples, so 65537 needs three calls, and the largest size takes it in one.
    for (const std::size_t block : {1u, 2u, 7u, 97u, 1000u, 4096u, 65537u, 10000000u}) {
        MelodyRenderer renderer(symbols, 160);
        EXPECT_EQ(RenderInBlocks(renderer, block), expected) << "blocks of " << block;
        EXPECT_EQ(renderer.position(), renderer.totalSamples());
        // The ones would reveal any write after the end, even one of silence.
        std::vector<std::int16_t> more(5, 1);
        EXPECT_EQ(renderer.Render(more), 0u);
        EXPECT_EQ(more, std::vector<std::int16_t>(5, 1));  // nothing written past the end
    }
}

TEST(MelodyRenderer, AnEmptyMelodyGivesNoSamples) {
    const std::vector<Symbol> none;
    MelodyRenderer renderer(none, 125);
    std::vector<std::int16_t> block(16, 7);
    EXPECT_EQ(renderer.totalSamples(), 0u);
    EXPECT_TRUE(renderer.atEnd());
    EXPECT_EQ(renderer.Render(block), 0u);
    // With no symbols, index 0 is also the index one past the last, the same answer as at the end
    // of any melody.
    EXPECT_EQ(renderer.SymbolAt(0), 0u);
}

// The constructor itself must throw, before any sample is asked for: on a tempo of 0, on a rate of
// 0, and on a duration that is not one of the note lengths.
TEST(MelodyRenderer, RejectsWhatCannotBeTimed) {
    const std::vector<Symbol> symbols = SymbolsOfMelody(U"4c1");
    EXPECT_THROW(MelodyRenderer(symbols, 0), std::invalid_argument);
    EXPECT_THROW(MelodyRenderer(symbols, 125, 0), std::invalid_argument);
    std::vector<Symbol> odd = symbols;
    odd[0].duration = 3;
    EXPECT_THROW(MelodyRenderer(odd, 125), std::invalid_argument);
}

// A very long melody is timed without rendering it: over four hours of quarter notes.
TEST(MelodyRenderer, TimesALongMelodyWithoutRenderingIt) {
    const std::vector<Symbol> symbols(32767, SymbolsOfMelody(U"4c1")[0]);
    MelodyRenderer renderer(symbols, 40);
    // The product is 2359224000, more than a signed 32-bit int can hold, so the factor is written
    // as 64-bit here and in the lookup below.
    EXPECT_EQ(renderer.totalSamples(), 32767ull * 72000);  // 1.5 s each
    EXPECT_EQ(renderer.SymbolAt(32766ull * 72000), 32766u);
    EXPECT_EQ(renderer.SymbolAt(72000), 1u);
    std::vector<std::int16_t> block(4096);
    // Only the first 4096 samples are made, which shows that rendering starts normally however
    // long the melody is.
    EXPECT_EQ(renderer.Render(block), block.size());
}

// The phone's keys of generated melodies: the composer replays them into the melody's notes and
// rests, and the sound of those lasts as long as the melody.
TEST(KeysToSound, ReplayedKeysSoundForTheMelodysLength) {
    ::tecloria::testing::MelodyGenerator generator(2026);
    for (int n = 0; n < 300; ++n) {
        const std::u32string melody = generator.Melody();
        const conversion::ConversionResult result = conversion::ConvertMelody(melody);
        ASSERT_FALSE(result.failed);
        const std::vector<Symbol> symbols = composer::ReplayKeys(result.keys);
        // The symbols replayed from the keys must equal those read straight from the text. Only
        // then does the length checked below belong to the melody itself.
        ASSERT_EQ(symbols, SymbolsOfMelody(melody));
        // Stepping through the tempos by the melody's number spreads the 300 melodies over the
        // whole table.
        const int tempo = composer::kTempos[static_cast<std::size_t>(n) % composer::kTempos.size()];
        double seconds = 0;
        for (const Symbol& s : symbols) seconds += composer::SecondsOf(s, tempo);
        const MelodyRenderer renderer(symbols, tempo);
        EXPECT_EQ(renderer.totalSamples(), std::llround(seconds * kSampleRate))
            << ::testing::PrintToString(melody);
    }
}

}  // namespace
}  // namespace tecloria::sound
