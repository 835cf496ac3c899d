/*
 * Writes a header computed from the renderer's remaining samples, then pulls blocks of samples,
 * splits them into bytes and passes these to the sink. The lengths are known before the first
 * block, so the sink takes bytes strictly in order and never has to go back. The stream overload
 * wraps its stream as a sink and runs the same loop.
 */
#include <sound/wav_file.h>

#include <stdexcept>
#include <vector>

namespace tecloria::sound {
namespace {

// Samples rendered and written at a time.
constexpr std::size_t kBlockSamples = 8192;

// Lowest byte first, whatever the machine's own order: 48000 (0xBB80) in 4 bytes becomes 80 BB 00
// 00.
void Put(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The array of 5 is four characters and the closing zero, which is not written.
void PutTag(std::uint8_t* at, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(tag[i]);
}

}  // namespace

std::array<std::uint8_t, kWavHeaderBytes> WavHeader(std::uint64_t samples, int sampleRate) {
    if (sampleRate <= 0) throw std::invalid_argument("a sample rate must be positive");
    // Must come before the cast to 32 bits: at the limit of 2147483629 samples, 36 + dataBytes is
    // 4294967294 and still fits.
    if (samples > kMaxWavSamples) throw std::length_error("too long for a WAVE file");
    const auto dataBytes = static_cast<std::uint32_t>(samples * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);

    std::array<std::uint8_t, kWavHeaderBytes> header{};
    std::uint8_t* h = header.data();
    PutTag(h + 0, "RIFF");
    Put(h + 4, 36 + dataBytes, 4);
    PutTag(h + 8, "WAVE");
    PutTag(h + 12, "fmt ");
    Put(h + 16, 16, 4);
    Put(h + 20, 1, 2);  // PCM
    Put(h + 22, 1, 2);  // mono
    Put(h + 24, rate, 4);
    Put(h + 28, rate * 2, 4);
    Put(h + 32, 2, 2);
    Put(h + 34, 16, 2);
    PutTag(h + 36, "data");
    Put(h + 40, dataBytes, 4);
    return header;
}

bool WriteWav(MelodyRenderer& renderer, const ByteSink& sink) {
    const auto header =
        WavHeader(renderer.totalSamples() - renderer.position(), renderer.sampleRate());
    if (!sink(header)) return false;

    std::vector<std::int16_t> samples(kBlockSamples);
    std::vector<std::uint8_t> bytes(kBlockSamples * 2);
    while (!renderer.atEnd()) {
        const std::size_t count = renderer.Render(samples);
        // Without this, a renderer that yields nothing before its end would keep the loop running
        // forever.
        if (count == 0) break;
        for (std::size_t i = 0; i < count; ++i) {
            // Unsigned, so the two's complement bits are split as they are: -2 becomes 0xFFFE and
            // goes out as FE FF.
            const auto value = static_cast<std::uint16_t>(samples[i]);
            bytes[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
        }
        if (!sink(std::span<const std::uint8_t>(bytes).first(count * 2))) return false;
    }
    return true;
}

bool WriteWav(MelodyRenderer& renderer, std::ostream& out) {
    return WriteWav(renderer, [&out](std::span<const std::uint8_t> bytes) {
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    });
}

}  // namespace tecloria::sound
