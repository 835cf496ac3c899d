/*
 * Renders symbols into 16-bit samples block by block, keeping its place between calls. Render
 * splits each block where a symbol ends, then writes zeros for a rest or lets RenderNote carry the
 * tone on. StartSymbol sets phase, shape and pitch anew whenever the cursor moves. As the phase
 * outlives a call, the size of the caller's blocks does not change the sound.
 */
#include <sound/melody_renderer.h>

#include <algorithm>
#include <cmath>

namespace tecloria::sound {
namespace {

std::uint64_t SamplesOf(double seconds, int sampleRate) {
    return static_cast<std::uint64_t>(std::llround(seconds * sampleRate));
}

// The correction that turns the jump of a naive square wave into a band-limited edge (a
// polynomial band-limited step): `t` is the phase after the jump, `dt` the phase of one sample.
double EdgeCorrection(double t, double dt) {
    // Within a sample after the jump the result goes from -1 at t = 0 to 0 at t = dt; within a
    // sample before it, from 0 up to 1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

NoteShape ShapeOfNote(std::uint64_t samples, int sampleRate) {
    NoteShape shape;
    // At 48000 Hz a note of 12000 samples has a gap of 1200, 10800 sounding and a fade of 96; one
    // of 24000 has its gap held at 1920.
    shape.gap = std::min((samples + 5) / 10, SamplesOf(kMaxGapSeconds, sampleRate));
    shape.sounding = samples - shape.gap;
    shape.fade = std::min(SamplesOf(kFadeSeconds, sampleRate), shape.sounding / 2);
    return shape;
}

MelodyRenderer::MelodyRenderer(std::span<const composer::Symbol> symbols, int tempo, int sampleRate)
    : tempo_(tempo),
      sampleRate_(sampleRate),
      playing_(symbols, tempo, sampleRate),
      asked_(symbols, tempo, sampleRate) {
    std::uint64_t ticks = 0;
    // Summed in ticks and converted once, so that rounding does not pile up.
    for (const composer::Symbol& symbol : symbols) ticks += TicksOf(symbol);
    total_ = SampleAtTick(ticks, tempo, sampleRate);
    StartSymbol();
}

void MelodyRenderer::StartSymbol() {
    rest_ = true;
    phase_ = 0;
    if (playing_.atEnd()) return;
    const composer::Symbol& symbol = playing_.symbol();
    if (symbol.rest) return;
    rest_ = false;
    shape_ = ShapeOfNote(playing_.end() - playing_.begin(), sampleRate_);
    increment_ = composer::FrequencyOf(symbol) / sampleRate_;
}

std::size_t MelodyRenderer::Render(std::span<std::int16_t> out) {
    std::size_t written = 0;
    while (written < out.size() && position_ < total_) {
        while (position_ >= playing_.end()) {  // also steps over symbols too short for a sample
            playing_.Next();
            StartSymbol();
        }
        const std::uint64_t left = playing_.end() - position_;
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, out.size() - written));
        const std::span<std::int16_t> part = out.subspan(written, count);
        if (rest_) {
            std::fill(part.begin(), part.end(), std::int16_t{0});
        } else {
            RenderNote(part, position_ - playing_.begin());
        }
        written += count;
        position_ += count;
    }
    return written;
}

void MelodyRenderer::RenderNote(std::span<std::int16_t> out, std::uint64_t offset) {
    const double dt = increment_;
    const std::uint64_t sounding = shape_.sounding;
    const double fadeSteps = static_cast<double>(shape_.fade + 1);
    for (std::int16_t& sample : out) {
        const std::uint64_t k = offset++;
        if (k >= sounding) {
            sample = 0;
            continue;
        }
        double value = phase_ < 0.5 ? 1.0 : -1.0;
        value += EdgeCorrection(phase_, dt);
        // The falling edge comes half a period after the rising one: phase 0.6 is 0.1 past it.
        const double half = phase_ >= 0.5 ? phase_ - 0.5 : phase_ + 0.5;
        value -= EdgeCorrection(half, dt);
        phase_ += dt;
        if (phase_ >= 1.0) phase_ -= 1.0;

        double gain = 1.0;
        // With a fade of 96 the gains run 1/97, 2/97 ... 96/97, and back down at the end; the + 1
        // also keeps the divisor above zero when there is no fade.
        if (k < shape_.fade) gain = static_cast<double>(k + 1) / fadeSteps;
        if (sounding - k <= shape_.fade) {
            gain = std::min(gain, static_cast<double>(sounding - k) / fadeSteps);
        }
        const double level = kAmplitude * gain * value;
        sample = static_cast<std::int16_t>(level >= 0 ? level + 0.5 : level - 0.5);
    }
}

}  // namespace tecloria::sound
