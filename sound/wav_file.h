#pragma once

// The melody as a sound file: a RIFF WAVE file of 16-bit mono PCM, written block by block from a
// renderer into any sink of bytes, so that a long melody never lies in memory whole.
//
//   offset  bytes  field
//        0      4  "RIFF"
//        4      4  36 + data bytes
//        8      4  "WAVE"
//       12      4  "fmt "
//       16      4  16 (the format chunk's size)
//       20      2  1 (PCM)
//       22      2  1 channel
//       24      4  sample rate
//       28      4  bytes per second (rate x 2)
//       32      2  bytes per frame (2)
//       34      2  16 bits per sample
//       36      4  "data"
//       40      4  data bytes (samples x 2)
//       44         the samples, little-endian
//
// Every number is little-endian.

#include <sound/melody_renderer.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <span>

namespace tecloria::sound {

inline constexpr std::size_t kWavHeaderBytes = 44;

// The most samples a file holds: its lengths are 32-bit numbers.
inline constexpr std::uint64_t kMaxWavSamples = (0xFFFFFFFFull - 36) / 2;

// The header of a file of `samples` samples at `sampleRate`. Throws std::length_error beyond
// kMaxWavSamples and std::invalid_argument for a sample rate that is not positive.
std::array<std::uint8_t, kWavHeaderBytes> WavHeader(std::uint64_t samples, int sampleRate);

// Takes the next bytes of the file; false when they could not be written.
using ByteSink = std::function<bool(std::span<const std::uint8_t>)>;

// Writes the header and the samples of what the renderer has left to render, a block at a time.
// Returns false as soon as the sink refuses a block (nothing more is rendered then). Throws as
// WavHeader does.
bool WriteWav(MelodyRenderer& renderer, const ByteSink& sink);
// The same into a stream; false when the stream fails.
bool WriteWav(MelodyRenderer& renderer, std::ostream& out);

}  // namespace tecloria::sound
