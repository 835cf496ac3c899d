#include <ui/melody_player.h>

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>
#include <exception>
#include <utility>

namespace tecloria {
namespace {

// How much sound the output holds ahead of what is heard: enough to ride out a busy moment, short
// enough that "Detener" and the highlight follow the ear.
constexpr int kBufferMilliseconds = 150;
// Silence after the melody, beyond what the output holds, for the last samples to be heard.
constexpr int kTailMilliseconds = 50;

QAudioFormat ChooseFormat(const QAudioDevice& device) {
    QAudioFormat format;
    format.setSampleRate(sound::kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(format)) return format;
    // An output that wants its own rate or channels gets them, still with 16-bit samples.
    format = device.preferredFormat();
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(format)) return format;
    return {};
}

}  // namespace

MelodySource::MelodySource(std::vector<composer::Symbol> symbols, int tempo,
                           const QAudioFormat& format, QObject* parent)
    : QIODevice(parent),
      symbols_(std::move(symbols)),
      renderer_(symbols_, tempo, format.sampleRate()),
      channels_(std::max(1, format.channelCount())) {}

std::uint64_t MelodySource::framesLeft() const {
    return renderer_.totalSamples() + silenceAfter_ - handed_;
}

bool MelodySource::atEnd() const { return framesLeft() == 0; }

qint64 MelodySource::bytesAvailable() const {
    const std::uint64_t bytes = framesLeft() * static_cast<std::uint64_t>(channels_) * 2;
    return static_cast<qint64>(std::min<std::uint64_t>(bytes, 1u << 30)) +
           QIODevice::bytesAvailable();
}

qint64 MelodySource::readData(char* data, qint64 maxSize) {
    const auto frameBytes = static_cast<qint64>(channels_) * 2;
    const auto frames = static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(maxSize / frameBytes), framesLeft()));
    if (frames == 0) return 0;
    mono_.resize(frames);
    std::size_t rendered = renderer_.Render(mono_);
    std::fill(mono_.begin() + static_cast<std::ptrdiff_t>(rendered), mono_.end(),
              std::int16_t{0});  // the silence after the melody
    auto* out = reinterpret_cast<std::int16_t*>(data);
    if (channels_ == 1) {
        std::copy(mono_.begin(), mono_.end(), out);
    } else {
        for (const std::int16_t sample : mono_) out = std::fill_n(out, channels_, sample);
    }
    handed_ += frames;
    emit handedOut(handed_);
    return static_cast<qint64>(frames) * frameBytes;
}

qint64 MelodySource::writeData(const char*, qint64) { return -1; }

MelodyPlayer::MelodyPlayer(QObject* parent) : QObject(parent), devices_(new QMediaDevices(this)) {
    available_ = !QMediaDevices::audioOutputs().isEmpty();
    connect(devices_, &QMediaDevices::audioOutputsChanged, this, &MelodyPlayer::checkAvailable);
}

MelodyPlayer::~MelodyPlayer() { Stop(); }

void MelodyPlayer::checkAvailable() {
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    // An output can go without its stream telling: the sound server dropped it.
    if (sink_ != nullptr && std::none_of(outputs.begin(), outputs.end(),
                                         [this](const auto& d) { return d.id() == device_; })) {
        Stop();
    }
    const bool now = !outputs.isEmpty();
    if (now == available_) return;
    available_ = now;
    emit availableChanged(now);
}

bool MelodyPlayer::available() {
    checkAvailable();
    return available_;
}

bool MelodyPlayer::Play(std::vector<composer::Symbol> symbols, int tempo) {
    Stop();
    if (symbols.empty()) return false;  // nothing to hear
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    const QAudioFormat format = ChooseFormat(device);
    if (!format.isValid()) return false;

    auto* sink = new QAudioSink(device, format, this);
    sink->setBufferSize(format.bytesForDuration(kBufferMilliseconds * 1000));
    MelodySource* source = nullptr;
    try {
        source = new MelodySource(std::move(symbols), tempo, format, sink);
    } catch (const std::exception&) {
        delete sink;
        return false;
    }
    source->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // Queued: the output asks for samples inside its own work and should finish it first.
    connect(source, &MelodySource::handedOut, this, &MelodyPlayer::onHandedOut,
            Qt::QueuedConnection);
    connect(sink, &QAudioSink::stateChanged, this, &MelodyPlayer::onStateChanged);
    sink_ = sink;
    source_ = source;
    device_ = device.id();
    sink->start(source);
    if (sink_ == nullptr) return false;  // it stopped while starting
    if (sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState) {
        Stop();
        return false;
    }
    const qint64 held = std::max<qint64>(sink->bufferSize(), 0) / format.bytesPerFrame();
    source->setSilenceAfter(
        static_cast<std::uint64_t>(held) +
        static_cast<std::uint64_t>(format.framesForDuration(kTailMilliseconds * 1000)));
    emit playingChanged(true);
    return true;
}

void MelodyPlayer::Stop() {
    if (sink_ == nullptr) return;
    QAudioSink* sink = std::exchange(sink_, nullptr);
    source_ = nullptr;
    sink->disconnect(this);
    sink->stop();
    sink->deleteLater();  // with the source, its child
    setHeard(-1);
    emit playingChanged(false);
}

void MelodyPlayer::onHandedOut(quint64 frames) {
    if (sink_ == nullptr || source_ == nullptr || sender() != source_) return;
    // What is heard now is what the output took, less what it still holds.
    const qint64 heldBytes = std::max<qint64>(sink_->bufferSize() - sink_->bytesFree(), 0);
    const auto held = static_cast<quint64>(heldBytes / sink_->format().bytesPerFrame());
    const quint64 heard = frames > held ? frames - held : 0;
    const std::size_t index = source_->SymbolAt(heard);
    setHeard(index < source_->symbolCount() ? static_cast<std::ptrdiff_t>(index) : -1);
}

void MelodyPlayer::onStateChanged(QAudio::State state) {
    if (sink_ == nullptr || sender() != sink_) return;
    // Idle with the source at its end: the melody and the silence after it have been handed out,
    // so the melody has been heard. (Idle before the end is a moment the output ran dry; it goes
    // on by itself.) Stopped: the output failed, the sound server went away ... Both end quietly.
    if ((state == QAudio::IdleState && source_->atEnd()) || state == QAudio::StoppedState) Stop();
}

void MelodyPlayer::setHeard(std::ptrdiff_t index) {
    if (index == heard_) return;
    heard_ = index;
    emit heardSymbolChanged(index);
}

}  // namespace tecloria
