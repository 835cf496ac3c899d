/*
 * Turns symbol lengths into ticks and ticks into sample positions, and walks a melody with them.
 * The cursor carries a running sum of ticks, and Place() derives both sample boundaries from that
 * sum after a step, so rounding errors do not pile up. The constructor checks the timing first,
 * because the conversion divides by the tempo.
 */
#include <sound/timeline.h>

#include <stdexcept>
#include <string>

namespace tecloria::sound {

std::uint32_t TicksOf(const composer::Symbol& symbol) {
    switch (symbol.duration) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 32: {
            const auto ticks = kTicksPerWhole / static_cast<std::uint32_t>(symbol.duration);
            // Exact even for a dotted 1/32: 2 ticks plus 1.
            return symbol.dotted ? ticks + ticks / 2 : ticks;
        }
        default:
            throw std::invalid_argument("no duration 1/" + std::to_string(symbol.duration));
    }
}

std::uint64_t SampleAtTick(std::uint64_t ticks, int tempo, int sampleRate) {
    // ticks x 15 x rate / (4 x tempo), rounded: (2 x ticks x 15 x rate + 4 x tempo) / (8 x tempo).
    // A melody of a billion dotted wholes at 384 kHz stays far below 2^64.
    const auto rate = static_cast<std::uint64_t>(sampleRate);
    const auto beats = static_cast<std::uint64_t>(tempo);
    // A quarter, 16 ticks, at tempo 125 and 48000 Hz: (23040000 + 500) / 1000 gives 23040, which
    // is 0.48 s.
    return (30 * ticks * rate + 4 * beats) / (8 * beats);
}

void CheckTiming(int tempo, int sampleRate) {
    if (tempo <= 0) throw std::invalid_argument("a tempo must be positive");
    if (sampleRate <= 0) throw std::invalid_argument("a sample rate must be positive");
}

SymbolCursor::SymbolCursor(std::span<const composer::Symbol> symbols, int tempo, int sampleRate)
    : symbols_(symbols), tempo_(tempo), sampleRate_(sampleRate) {
    CheckTiming(tempo, sampleRate);
    Place();
}

void SymbolCursor::Place() {
    begin_ = SampleAtTick(ticksBefore_, tempo_, sampleRate_);
    end_ = atEnd() ? begin_
                   : SampleAtTick(ticksBefore_ + TicksOf(symbols_[index_]), tempo_, sampleRate_);
}

void SymbolCursor::Next() {
    if (atEnd()) return;
    ticksBefore_ += TicksOf(symbols_[index_]);
    ++index_;
    Place();
}

void SymbolCursor::Previous() {
    if (index_ == 0) return;
    // The index moves first, so that the ticks taken off are those of the symbol now entered.
    --index_;
    ticksBefore_ -= TicksOf(symbols_[index_]);
    Place();
}

// Neighbours share a boundary, so after a walk back the second loop finds nothing to do.
std::size_t SymbolCursor::Seek(std::uint64_t sample) {
    while (index_ > 0 && sample < begin_) Previous();
    while (!atEnd() && sample >= end_) Next();
    return index_;
}

}  // namespace tecloria::sound
