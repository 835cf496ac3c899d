#pragma once

#include <composer/composer.h>

#include <QObject>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tecloria {

namespace sound {
class PulseOutput;
}

// Plays melodies through the desktop's default sound output, one at a time, and says which symbol
// is being heard. The sound server is reached only when it is first asked for (available(),
// play()), not when the player is made; until then the player takes an output as there. A server
// that goes away, comes back or starts after the program is followed: each available() asks it
// again, and its going away is told as it happens.
class MelodyPlayer final : public QObject {
    Q_OBJECT

public:
    explicit MelodyPlayer(QObject* parent = nullptr);
    ~MelodyPlayer() override;

    // Whether there is a sound output to play on; asks the sound server each time, and says a
    // change through availableChanged. An output that has gone while playing stops the playback.
    bool available();
    bool isPlaying() const { return playback_ != 0; }

    // Stops what plays and plays `symbols` from the start at `tempo`. Returns false, quietly, when
    // there is nothing to play, no output, or the output does not start.
    bool play(std::vector<composer::Symbol> symbols, int tempo);
    // Stops at once; nothing when nothing plays.
    void stop();

    // The symbol being heard; -1 when none (between melodies, in the silence after the end).
    std::ptrdiff_t heardSymbol() const { return heard_; }
    // The frames of sound handed to the server by the melody playing or played last.
    std::uint64_t handedFrames() const;

signals:
    void availableChanged(bool available);
    void playingChanged(bool playing);
    void heardSymbolChanged(std::ptrdiff_t index);

private:
    void setAvailable(bool available);
    void onProgressed(std::uint64_t playback);
    void onEnded(std::uint64_t playback);
    void setHeard(std::ptrdiff_t index);

    std::unique_ptr<sound::PulseOutput> output_;
    bool available_ = true;
    std::uint64_t playback_ = 0;  // the output's number of the melody playing; 0: none
    std::ptrdiff_t heard_ = -1;
    std::atomic<bool> progressPosted_{false};  // one news of progress waits at a time
};

}  // namespace tecloria
