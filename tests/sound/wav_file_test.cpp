// The melody as a WAVE file: the header's fields, a length of exactly the played time, the samples
// as the renderer makes them, the first note's pitch read back from the file, and a sink that
// refuses a block.

#include <composer/composer.h>
#include <gtest/gtest.h>
#include <sound/melody_renderer.h>
#include <sound/wav_file.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "melody_symbols.h"
#include "sound_measure.h"

namespace tecloria::sound {
namespace {

using ::tecloria::testing::SymbolsOfMelody;

// Reads a little-endian number by starting at its last byte: 80 BB 00 00 in hex gives 48000. The
// cast to unsigned char keeps bytes from 80 up from being sign-extended over the rest. At most 4
// bytes fit the result.
std::uint32_t Field(const std::string& file, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(file[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The file must be at least as long as the header, or the unsigned subtraction would wrap to a
// huge size. The cast to 16 bits brings the sign back, so FFFF becomes -1.
std::vector<std::int16_t> SamplesOf(const std::string& file) {
    std::vector<std::int16_t> samples((file.size() - kWavHeaderBytes) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(Field(file, kWavHeaderBytes + 2 * i, 2));
    }
    return samples;
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and cannot stand in a function
// that returns a string.
std::string WavOf(const std::vector<composer::Symbol>& symbols, int tempo, int rate) {
    MelodyRenderer renderer(symbols, tempo, rate);
    std::ostringstream out;
    EXPECT_TRUE(WriteWav(renderer, out));
    return out.str();
}

struct HeaderCase {
    std::uint64_t samples;
    int rate;
};

TEST(WavHeader, SixteenBitMonoPcmWithItsLengths) {
    // From no samples at all up to the longest length a header accepts; one sample more must
    // throw, as checked at the end.
    const HeaderCase cases[] = {{0, 48000}, {1, 44100}, {96000, 48000}, {kMaxWavSamples, 8000}};
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.samples);
        const auto header = WavHeader(c.samples, c.rate);
        const std::string h(header.begin(), header.end());
        EXPECT_EQ(h.substr(0, 4), "RIFF");
        // The RIFF length leaves out its own first 8 bytes: 36 bytes of header and 2 for each
        // sample, so 96000 samples give 192036. The expected value is computed in 64 bits, so a
        // field that wrapped at 32 bits would not match at kMaxWavSamples.
        EXPECT_EQ(Field(h, 4, 4), 36 + 2 * c.samples);
        EXPECT_EQ(h.substr(8, 4), "WAVE");
        EXPECT_EQ(h.substr(12, 4), "fmt ");
        EXPECT_EQ(Field(h, 16, 4), 16u);
        EXPECT_EQ(Field(h, 20, 2), 1u);  // PCM
        EXPECT_EQ(Field(h, 22, 2), 1u);  // mono
        EXPECT_EQ(Field(h, 24, 4), static_cast<std::uint32_t>(c.rate));
        // Bytes per second: one channel of 2 bytes at the sample rate. The next field is the 2
        // bytes of a single frame.
        EXPECT_EQ(Field(h, 28, 4), static_cast<std::uint32_t>(2 * c.rate));
        EXPECT_EQ(Field(h, 32, 2), 2u);
        EXPECT_EQ(Field(h, 34, 2), 16u);
        EXPECT_EQ(h.substr(36, 4), "data");
        EXPECT_EQ(Field(h, 40, 4), 2 * c.samples);
    }
    EXPECT_THROW(WavHeader(kMaxWavSamples + 1, 48000), std::length_error);
    EXPECT_THROW(WavHeader(10, 0), std::invalid_argument);
}

struct FileCase {
    const char32_t* melody;
    int tempo;
    int rate;
};

TEST(WriteWav, TheFileLastsThePlayedTimeAndStartsAtTheFirstNotesPitch) {
    const FileCase cases[] = {
        {U"4a1 8- 2.e2 16#f3", 125, 48000},
        {U"8c1 8c1 4.g2", 63, 44100},
        {U"16- 32b3 1d1", 250, 22050},  // a rest first: the first note starts later
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u32string(c.melody)));
        const std::vector<composer::Symbol> symbols = SymbolsOfMelody(c.melody);
        const std::string file = WavOf(symbols, c.tempo, c.rate);

        double seconds = 0;
        double firstNoteAt = 0;
        bool noteSeen = false;
        for (const composer::Symbol& symbol : symbols) {
            // The flag is set before the sum below, so the first note's own length is left out and
            // firstNoteAt holds just the rests before it. For the melody that begins with 16- at
            // 250, that is 0.06 s.
            if (!noteSeen && !symbol.rest) noteSeen = true;
            if (!noteSeen) firstNoteAt += composer::SecondsOf(symbol, c.tempo);
            seconds += composer::SecondsOf(symbol, c.tempo);
        }
        const auto samples = static_cast<std::uint64_t>(std::llround(seconds * c.rate));
        // Stops here on a wrong size, because the span taken below is not checked against the end
        // of the samples.
        ASSERT_EQ(file.size(), kWavHeaderBytes + 2 * samples);
        EXPECT_EQ(Field(file, 40, 4), 2 * samples);
        EXPECT_EQ(Field(file, 4, 4), file.size() - 8);
        EXPECT_EQ(Field(file, 24, 4), static_cast<std::uint32_t>(c.rate));

        // The first note, measured over its first 20 ms after the fade in.
        const std::vector<std::int16_t> sound = SamplesOf(file);
        // Starts 5 ms into the note. In the third case that is sample 1323 + 110 = 1433, and the
        // 20 ms window is 441 samples long. Its note 32b3 sounds for 27 ms, so the window ends
        // before the gap.
        const auto from = static_cast<std::size_t>(std::llround(firstNoteAt * c.rate)) +
                          static_cast<std::size_t>(c.rate / 200);
        const auto span = std::span<const std::int16_t>(sound).subspan(
            from, static_cast<std::size_t>(c.rate / 50));
        // The result is dereferenced unchecked, so each melody in the table must contain a note.
        const composer::Symbol& first = *std::find_if(
            symbols.begin(), symbols.end(), [](const composer::Symbol& s) { return !s.rest; });
        const double expected = composer::FrequencyOf(first);
        EXPECT_NEAR(::tecloria::testing::MeasuredHertz(span, c.rate), expected, expected * 0.01);

        // The samples are the renderer's, block for block.
        MelodyRenderer renderer(symbols, c.tempo, c.rate);
        // The 10 spare samples let a renderer that gives too many be noticed, as the comparison
        // covers the length as well.
        std::vector<std::int16_t> rendered(samples + 10);
        rendered.resize(renderer.Render(rendered));
        EXPECT_EQ(sound, rendered);
    }
}

TEST(WriteWav, StopsAtTheFirstBlockTheSinkRefuses) {
    // 8 s of sound at 48 kHz is far more than one block.
    const std::vector<composer::Symbol> symbols = SymbolsOfMelody(U"1c1 1d1 1e1 1f1");
    MelodyRenderer renderer(symbols, 125, 48000);
    int blocks = 0;
    std::size_t bytes = 0;
    // The sink takes two blocks and refuses the third. Exactly three calls then mean that WriteWav
    // did not try again after the refusal.
    const bool written = WriteWav(renderer, [&](std::span<const std::uint8_t> block) {
        ++blocks;
        bytes += block.size();
        return blocks < 3;
    });
    EXPECT_FALSE(written);
    EXPECT_EQ(blocks, 3);
    // The renderer must be left short of its end, so the rest of the melody was not rendered in
    // vain.
    EXPECT_LT(renderer.position(), renderer.totalSamples());
    // The refused block is counted too. More bytes than the header has shows that sound had
    // reached the sink before the stop.
    EXPECT_GT(bytes, kWavHeaderBytes);

    // An empty melody is a header alone.
    MelodyRenderer empty({}, 125, 48000);
    std::ostringstream out;
    EXPECT_TRUE(WriteWav(empty, out));
    EXPECT_EQ(out.str().size(), kWavHeaderBytes);
}

}  // namespace
}  // namespace tecloria::sound
