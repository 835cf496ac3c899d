#pragma once

// The desktop's sound server, reached through PulseAudio's client library (which PipeWire
// desktops serve too), one melody at a time.
//
// Nothing is reached before it is needed: the library is loaded, its thread started and the
// server connected by the first Connect() or Play(), so a program that never plays pays nothing
// for sound at its start. A connection the server drops (it stopped, crashed, restarted) is let
// go, and the next Connect() or Play() looks for a server again: one that came back, or one that
// started only after the program, is used.
//
// The melody is rendered as the server asks for it, on the library's thread, as 16-bit mono at
// 48 kHz (the server converts it to what its output takes), and followed by a short silence, so
// that the output plays the last samples before the playback ends. Without the library, without a
// server, or with a server that has no output, nothing plays and Connect() says so.
//
// What happens on the library's thread is told through Events, called there while the library's
// lock is held: an event must only hand the news over (post it to the caller's own thread) and
// never call the output back.

#include <composer/composer.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tecloria::sound {

class PulseOutput {
public:
    struct Events {
        // The server went away, or its outputs changed: Connect() tells what there is now.
        std::function<void()> changed;
        // The playback numbered so has moved on: HeardSymbol() tells where it is.
        std::function<void(std::uint64_t playback)> progressed;
        // The playback numbered so has been heard to its end, or its output failed: it plays no
        // more, and Stop() lets it go.
        std::function<void(std::uint64_t playback)> ended;
    };

    explicit PulseOutput(Events events);
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Whether there is a server with at least one output now. Connects when there is no
    // connection, or the one there was has been dropped; asks the server for its outputs. Waits for
    // the server at most about a second.
    bool Connect();

    // Stops what plays and plays `symbols` from the start at `tempo` on the server's default
    // output. Returns the playback's number (never 0), or 0 when nothing plays: no symbols, a
    // tempo or symbol the renderer does not take, no memory, no server, no output, a stream the
    // server refused.
    std::uint64_t Play(std::vector<composer::Symbol> symbols, int tempo);

    // Stops at once; nothing when nothing plays.
    void Stop();

    // The symbol being heard now, by the server's clock; -1 when none (before the first sound,
    // in the silence after the end, when nothing plays).
    std::ptrdiff_t HeardSymbol();

    // The frames handed to the server so far by the playback playing or played last.
    std::uint64_t handedFrames() const { return handed_.load(std::memory_order_relaxed); }

    // How much sound the server holds ahead of what is heard: enough to ride out a busy moment,
    // short enough that Stop() and the symbol heard follow the ear.
    static constexpr int kBufferMilliseconds = 150;
    // The silence after the melody.
    static constexpr int kTailMilliseconds = 50;

private:
    struct Connection;
    Connection* Open();  // the library's thread, started at the first call; null without one

    Events events_;
    std::atomic<std::uint64_t> handed_{0};
    std::unique_ptr<Connection> connection_;  // goes first: its thread tells events_
};

}  // namespace tecloria::sound
