#pragma once

#include <composer/composer.h>
#include <sound/melody_renderer.h>

#include <QAudio>
#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <cstddef>
#include <cstdint>
#include <vector>

class QAudioSink;
class QMediaDevices;

namespace tecloria {

// The sound of a melody as a device the sound output pulls from: each read renders the next
// samples, so nothing of the melody is rendered before it is due. After the melody come
// `silenceAfter` frames of silence, so that the output has played the melody's last samples
// once the device has nothing more to give. Every read says how far it got with handedOut(),
// which a queued connection delivers after the output has taken the samples.
class MelodySource final : public QIODevice {
    Q_OBJECT

public:
    // The format must have 16-bit samples; every channel gets the same sound.
    MelodySource(std::vector<composer::Symbol> symbols, int tempo, const QAudioFormat& format,
                 QObject* parent = nullptr);

    void setSilenceAfter(std::uint64_t frames) { silenceAfter_ = frames; }

    // The frames handed out so far, the melody's frames, and the symbol sounding at a frame
    // (symbolCount() past the end).
    std::uint64_t handed() const { return handed_; }
    std::uint64_t melodyFrames() const { return renderer_.totalSamples(); }
    std::size_t symbolCount() const { return renderer_.size(); }
    std::size_t SymbolAt(std::uint64_t frame) { return renderer_.SymbolAt(frame); }

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

signals:
    void handedOut(quint64 frames);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    std::uint64_t framesLeft() const;

    std::vector<composer::Symbol> symbols_;  // what the renderer reads
    sound::MelodyRenderer renderer_;
    int channels_;
    std::uint64_t silenceAfter_ = 0;
    std::uint64_t handed_ = 0;
    std::vector<std::int16_t> mono_;  // one block of the renderer's samples
};

// Plays melodies through the desktop's default sound output, one at a time, and says which symbol
// is being heard. Without any sound output it plays nothing and says so through available().
class MelodyPlayer final : public QObject {
    Q_OBJECT

public:
    explicit MelodyPlayer(QObject* parent = nullptr);
    ~MelodyPlayer() override;

    // Whether there is a sound output to play on; asks the desktop again each time. An output that
    // has gone while playing stops the playback.
    bool available();
    bool isPlaying() const { return sink_ != nullptr; }

    // Stops what plays and plays `symbols` from the start at `tempo`. Returns false, quietly, when
    // there is nothing to play, no output, or the output does not start.
    bool Play(std::vector<composer::Symbol> symbols, int tempo);
    // Stops at once; nothing when nothing plays.
    void Stop();

    // The symbol being heard; -1 when none (between melodies, in the silence after the end).
    std::ptrdiff_t heardSymbol() const { return heard_; }

signals:
    void availableChanged(bool available);
    void playingChanged(bool playing);
    void heardSymbolChanged(std::ptrdiff_t index);

private:
    void onHandedOut(quint64 frames);
    void onStateChanged(QAudio::State state);
    void setHeard(std::ptrdiff_t index);
    void checkAvailable();

    QMediaDevices* devices_;
    bool available_ = false;
    QByteArray device_;  // the output playing
    QAudioSink* sink_ = nullptr;
    MelodySource* source_ = nullptr;
    std::ptrdiff_t heard_ = -1;
};

}  // namespace tecloria
