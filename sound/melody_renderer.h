#pragma once

// The melody as the phone's buzzer sounds it: 16-bit signed mono samples, rendered on demand a
// block at a time into the caller's buffer. Nothing grows with the melody's length: a melody of
// four hours needs no more memory than one of four notes.
//
// A note is a square wave at 30% of full scale (its edges band-limited, so high notes do not
// alias into other pitches). The last tenth of every note, at most 40 ms, is silent, so that
// repeated notes are heard apart; the sounding part fades in and out over 2 ms, so nothing clicks.
// A rest is silent for its whole length. A sharp e or b sounds as the plain note (the composer has
// no such note). Where each symbol lies in samples is in timeline.h.

#include <composer/composer.h>
#include <sound/timeline.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace tecloria::sound {

inline constexpr int kSampleRate = 48000;
// 30% of full scale.
inline constexpr std::int16_t kAmplitude = 9830;
inline constexpr double kMaxGapSeconds = 0.040;
inline constexpr double kFadeSeconds = 0.002;

// How a note of `samples` samples is laid out: `sounding` samples of tone, then `gap` of silence.
// The gap is a tenth of the note (rounded), at most 40 ms; the tone fades in over its first
// `fade` samples and out over its last `fade` (2 ms, at most half the tone).
struct NoteShape {
    std::uint64_t sounding = 0;
    std::uint64_t gap = 0;
    std::uint64_t fade = 0;
};
NoteShape ShapeOfNote(std::uint64_t samples, int sampleRate);

class MelodyRenderer {
public:
    // The symbols must outlive the renderer. Throws std::invalid_argument for a tempo or sample
    // rate that is not positive and for a symbol of no duration the composer has.
    MelodyRenderer(std::span<const composer::Symbol> symbols, int tempo,
                   int sampleRate = kSampleRate);

    // Writes the next samples into `out`, as many as fit and as the melody has left. Returns how
    // many it wrote: fewer than out.size() only at the end, then 0.
    std::size_t Render(std::span<std::int16_t> out);

    std::uint64_t position() const { return position_; }  // the next sample Render writes
    std::uint64_t totalSamples() const { return total_; }
    bool atEnd() const { return position_ >= total_; }
    int tempo() const { return tempo_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t size() const { return playing_.size(); }

    // The index of the symbol sounding at `sample`, size() when the melody is over by then. Walks
    // from the sample asked about last, so a player asking as it goes pays a step or two.
    std::size_t SymbolAt(std::uint64_t sample) { return asked_.Seek(sample); }

private:
    void StartSymbol();
    void RenderNote(std::span<std::int16_t> out, std::uint64_t offset);

    int tempo_;
    int sampleRate_;
    SymbolCursor playing_;  // the symbol at position_
    SymbolCursor asked_;    // the symbol SymbolAt found last
    std::uint64_t position_ = 0;
    std::uint64_t total_ = 0;

    // The symbol at position_.
    bool rest_ = true;
    NoteShape shape_;
    double increment_ = 0;  // periods per sample
    double phase_ = 0;      // in periods, 0 <= phase_ < 1, of the sample at the next offset
};

}  // namespace tecloria::sound
