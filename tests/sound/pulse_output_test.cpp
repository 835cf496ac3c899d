// The sound server as the player reaches it, without the window. Without a server (PULSE_SERVER
// pointing nowhere) nothing plays and every call says so quietly; under with_private_pulse.sh each
// melody is handed out whole, with the silence after it, is told heard once, and a playback that
// is stopped or replaced tells nothing more.

#include <composer/composer.h>
#include <gtest/gtest.h>
#include <sound/melody_renderer.h>
#include <sound/pulse_output.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "melody_symbols.h"

namespace tecloria::sound {
namespace {

using ::tecloria::testing::SymbolsOfMelody;
using namespace std::chrono_literals;

bool HaveServer() { return std::getenv("TECLORIA_TEST_SINK") != nullptr; }

// What the output told, as its events arrive on the library's thread.
class Told {
public:
    PulseOutput::Events events() {
        PulseOutput::Events events;
        events.ended = [this](std::uint64_t playback) {
            const std::lock_guard lock(mutex_);
            ended_.push_back(playback);
            arrived_.notify_all();
        };
        events.progressed = [this](std::uint64_t) {
            const std::lock_guard lock(mutex_);
            ++progressed_;
        };
        return events;
    }

    // Waits until a playback has been told ended, at most `timeout`.
    std::vector<std::uint64_t> ended(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, timeout, [this] { return !ended_.empty(); });
        return ended_;
    }

    int progressed() {
        const std::lock_guard lock(mutex_);
        return progressed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::uint64_t> ended_;
    int progressed_ = 0;
};

constexpr std::uint64_t kTailFrames = kSampleRate * PulseOutput::kTailMilliseconds / 1000;

TEST(PulseOutput, WithoutAServerNothingPlaysQuietly) {
    if (HaveServer()) GTEST_SKIP() << "a sound server is there";
    Told told;
    PulseOutput output(told.events());
    EXPECT_FALSE(output.Connect());
    EXPECT_FALSE(output.Connect());  // looked for again, still none
    EXPECT_EQ(output.Play(SymbolsOfMelody(U"8c1 8d1"), 125), 0u);
    EXPECT_EQ(output.HeardSymbol(), -1);
    EXPECT_EQ(output.handedFrames(), 0u);
    output.Stop();
    EXPECT_TRUE(told.ended(50ms).empty());
}

TEST(PulseOutput, NothingToPlayPlaysNothing) {
    Told told;
    PulseOutput output(told.events());
    EXPECT_EQ(output.Play({}, 125), 0u);
    EXPECT_EQ(output.Play(SymbolsOfMelody(U"8c1"), 0), 0u);  // no tempo
    composer::Symbol nonsense = SymbolsOfMelody(U"8c1").front();
    nonsense.duration = 3;
    EXPECT_EQ(output.Play({nonsense}, 125), 0u);
}

// The melody and the silence after it are handed out whole, and the end is told once.
TEST(PulseOutput, PlaysAMelodyToItsEnd) {
    if (!HaveServer()) GTEST_SKIP() << "needs the private sound server of with_private_pulse.sh";
    Told told;
    PulseOutput output(told.events());
    ASSERT_TRUE(output.Connect());
    const std::vector<composer::Symbol> symbols = SymbolsOfMelody(U"16c1 16- 32e2 16.g3");
    const std::uint64_t frames = MelodyRenderer(symbols, 250).totalSamples();

    const std::uint64_t playback = output.Play(symbols, 250);
    ASSERT_NE(playback, 0u);
    EXPECT_EQ(told.ended(5000ms), std::vector<std::uint64_t>{playback});
    EXPECT_EQ(output.handedFrames(), frames + kTailFrames);
    EXPECT_GT(told.progressed(), 0);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(told.ended(0ms).size(), 1u);  // told once
    output.Stop();
    EXPECT_EQ(output.HeardSymbol(), -1);
}

// The symbol heard moves forward with the server's clock; a stopped playback, or one replaced by
// another, is never told ended.
TEST(PulseOutput, HeardSymbolFollowsAndStoppingEndsQuietly) {
    if (!HaveServer()) GTEST_SKIP() << "needs the private sound server of with_private_pulse.sh";
    Told told;
    PulseOutput output(told.events());
    const std::vector<composer::Symbol> scale = SymbolsOfMelody(U"8c1 8d1 8e1 8f1 8g1 8a1");
    const std::uint64_t first = output.Play(scale, 250);  // 0.12 s a note
    ASSERT_NE(first, 0u);
    std::ptrdiff_t last = -1;
    std::vector<std::ptrdiff_t> heard;
    for (int i = 0; i < 60; ++i) {
        const std::ptrdiff_t now = output.HeardSymbol();
        if (now != last && now >= 0) heard.push_back(now);
        if (now >= 0) last = now;
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(heard.empty());
    for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_GT(heard[i], heard[i - 1]);
    EXPECT_GE(heard.back(), 1);

    const std::uint64_t second = output.Play(scale, 250);
    EXPECT_GT(second, first);
    output.Stop();
    EXPECT_EQ(output.HeardSymbol(), -1);
    EXPECT_TRUE(told.ended(1000ms).empty());
}

}  // namespace
}  // namespace tecloria::sound
