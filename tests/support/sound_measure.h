#pragma once

// Measuring sound the way an ear would, for the tests of the renderer and of the real output:
// where the sound is and at what pitch.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace tecloria::testing {

// The pitch of a tone from its zero crossings: half periods between the first and the last
// crossing, each crossing placed between its two samples by straight-line interpolation. 0 for
// fewer than three crossings.
inline double MeasuredHertz(std::span<const std::int16_t> samples, int rate) {
    std::vector<double> crossings;
    int previous = 0;  // the last sample that was not 0
    std::size_t previousAt = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int value = samples[i];
        if (value == 0) continue;
        if (previous != 0 && (value > 0) != (previous > 0)) {
            const double fraction = static_cast<double>(previous) / (previous - value);
            crossings.push_back(static_cast<double>(previousAt) +
                                fraction * static_cast<double>(i - previousAt));
        }
        previous = value;
        previousAt = i;
    }
    if (crossings.size() < 3) return 0;
    const double halfPeriods = static_cast<double>(crossings.size() - 1);
    return halfPeriods / 2.0 / ((crossings.back() - crossings.front()) / rate);
}

// A stretch of sound: samples [begin, end).
struct SoundRun {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The stretches of sound louder than `threshold`, where a stretch ends only at `minGap` or more
// quieter samples in a row (a tone's own zero crossings do not end it).
inline std::vector<SoundRun> SoundRuns(std::span<const std::int16_t> samples, int threshold,
                                       std::size_t minGap) {
    std::vector<SoundRun> runs;
    std::size_t quiet = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(int{samples[i]}) <= threshold) {
            ++quiet;
            continue;
        }
        if (runs.empty() || quiet >= minGap) runs.push_back({i, i + 1});
        runs.back().end = i + 1;
        quiet = 0;
    }
    return runs;
}

}  // namespace tecloria::testing
