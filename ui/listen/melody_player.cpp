#include <ui/listen/melody_player.h>

#include <sound/pulse_output.h>

#include <QMetaObject>
#include <utility>

namespace tecloria {

// The output's events come on the sound library's thread; each is posted to the player, which
// takes it on its own thread. Posted news of a player that is gone is dropped with it.
MelodyPlayer::MelodyPlayer(QObject* parent) : QObject(parent) {
    sound::PulseOutput::Events events;
    events.changed = [this] {
        QMetaObject::invokeMethod(
            this, [this] { available(); }, Qt::QueuedConnection);
    };
    events.progressed = [this](std::uint64_t playback) {
        if (progressPosted_.exchange(true)) return;  // the news before it has not been taken
        QMetaObject::invokeMethod(
            this, [this, playback] { onProgressed(playback); }, Qt::QueuedConnection);
    };
    events.ended = [this](std::uint64_t playback) {
        QMetaObject::invokeMethod(
            this, [this, playback] { onEnded(playback); }, Qt::QueuedConnection);
    };
    output_ = std::make_unique<sound::PulseOutput>(std::move(events));
}

// The output's thread ends before the player goes.
MelodyPlayer::~MelodyPlayer() {
    stop();
    output_.reset();
}

bool MelodyPlayer::available() {
    const bool now = output_->Connect();
    // The output playing can go without its stream telling yet: the server dropped it.
    if (!now) stop();
    setAvailable(now);
    return now;
}

void MelodyPlayer::setAvailable(bool available) {
    if (available == available_) return;
    available_ = available;
    emit availableChanged(available);
}

bool MelodyPlayer::play(std::vector<composer::Symbol> symbols, int tempo) {
    stop();
    if (symbols.empty()) return false;  // nothing to hear
    if (!available()) return false;
    const std::uint64_t playback = output_->Play(std::move(symbols), tempo);
    if (playback == 0) {
        available();  // the server may have gone as the melody started
        return false;
    }
    playback_ = playback;
    emit playingChanged(true);
    return true;
}

void MelodyPlayer::stop() {
    if (playback_ == 0) return;
    playback_ = 0;
    output_->Stop();
    setHeard(-1);
    emit playingChanged(false);
}

std::uint64_t MelodyPlayer::handedFrames() const { return output_->handedFrames(); }

void MelodyPlayer::onProgressed(std::uint64_t playback) {
    progressPosted_ = false;
    if (playback != playback_) return;
    setHeard(output_->HeardSymbol());
}

// Heard to the end, or the output failed: both end quietly.
void MelodyPlayer::onEnded(std::uint64_t playback) {
    if (playback == playback_) stop();
}

void MelodyPlayer::setHeard(std::ptrdiff_t index) {
    if (index == heard_) return;
    heard_ = index;
    emit heardSymbolChanged(index);
}

}  // namespace tecloria
