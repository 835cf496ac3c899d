#pragma once

// Where each symbol of a melody lies in time, in samples at a sample rate.
//
// Lengths are counted exactly, in ticks of 1/64 of a whole note: a 1/32 is 2 ticks, a whole 64, and
// a dot adds half (a dotted 1/32 is 3 ticks). At tempo T beats (quarter notes) per minute a tick
// lasts 240 / (64 T) = 15 / (4 T) seconds. A symbol that follows K ticks of the melody starts at
// sample
//     round(K x 15 x rate / (4 T)), a half rounded up,
// computed in integers. A symbol's samples are the difference of its two boundaries, so the
// symbols' samples add up exactly to the melody's, round(total seconds x rate), and each symbol
// is less than one sample off its own length.
//
// Nothing here keeps a table: a cursor walks the symbols forward and back from where it stands,
// so finding the symbol of a sample near the last one asked about costs a step or two.

#include <composer/composer.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace tecloria::sound {

inline constexpr std::uint32_t kTicksPerWhole = 64;

// A symbol's length in ticks. Throws std::invalid_argument for a duration that is not 1, 2, 4, 8,
// 16 or 32.
std::uint32_t TicksOf(const composer::Symbol& symbol);

// The first sample at or after `ticks` ticks of a melody: round(ticks x 15 x rate / (4 x tempo)).
std::uint64_t SampleAtTick(std::uint64_t ticks, int tempo, int sampleRate);

// Throws std::invalid_argument unless the tempo and the sample rate are positive.
void CheckTiming(int tempo, int sampleRate);

// A place in a melody: one symbol, with its first sample and the sample after its last. The
// symbols must outlive the cursor. At the end (index() == size()) the cursor stands on an empty
// span at the melody's total.
class SymbolCursor {
public:
    SymbolCursor(std::span<const composer::Symbol> symbols, int tempo, int sampleRate);

    std::size_t index() const { return index_; }
    std::size_t size() const { return symbols_.size(); }
    bool atEnd() const { return index_ == symbols_.size(); }
    std::uint64_t begin() const { return begin_; }
    std::uint64_t end() const { return end_; }
    const composer::Symbol& symbol() const { return symbols_[index_]; }  // not at the end

    void Next();      // to the next symbol, or the end; nothing at the end
    void Previous();  // to the symbol before; nothing at the first

    // Moves to the symbol sounding at `sample` (the one with begin() <= sample < end()), or to
    // the end when the melody is over by then. Returns index().
    std::size_t Seek(std::uint64_t sample);

private:
    void Place();

    std::span<const composer::Symbol> symbols_;
    int tempo_;
    int sampleRate_;
    std::size_t index_ = 0;
    std::uint64_t ticksBefore_ = 0;  // the ticks of the symbols before index_
    std::uint64_t begin_ = 0;
    std::uint64_t end_ = 0;
};

}  // namespace tecloria::sound
