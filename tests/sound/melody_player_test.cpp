// The device the sound output pulls a melody from: the renderer's samples in whatever reads the
// output makes, copied to every channel, then the silence that lets the output play the end.

#include <composer/composer.h>
#include <sound/melody_renderer.h>
#include <ui/melody_player.h>

#include <QAudioFormat>
#include <QSignalSpy>
#include <QTest>
#include <cstdint>
#include <vector>

#include "melody_symbols.h"

using namespace tecloria;

namespace {

// Sixteen-bit samples make a frame 2 bytes per channel: 2 in mono, 4 in stereo, 12 with six
// channels. The read sizes below are chosen against these.
QAudioFormat Format(int rate, int channels) {
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// Reads the device dry in reads of at most `bytes` bytes.
std::vector<std::int16_t> ReadAll(MelodySource& source, qint64 bytes) {
    std::vector<std::int16_t> samples;
    QByteArray block(static_cast<qsizetype>(bytes), '\0');
    while (true) {
        // Halving the byte count drops an odd last byte and would shift the samples after it, so
        // the 7-byte row matches only if the source ends each read on a whole frame.
        const qint64 got = source.read(block.data(), bytes);
        // A 0 ends the loop as -1 does, so a source that gave nothing too early shows up as a
        // short result.
        if (got <= 0) break;
        const auto* data = reinterpret_cast<const std::int16_t*>(block.constData());
        samples.insert(samples.end(), data, data + got / 2);
    }
    return samples;
}

}  // namespace

class MelodyPlayerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the function of the same name without _data once for each row. 1920 bytes are
    // 960 mono frames. 7 bytes hold three mono frames and a byte over, and 1000 bytes hold 83
    // six-channel frames and 4 bytes over.
    void sourceGivesTheRenderersSamplesThenSilence_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<qint64>("readBytes");
        QTest::newRow("mono, 20 ms reads") << 48000 << 1 << qint64{1920};
        QTest::newRow("mono, odd reads") << 48000 << 1 << qint64{7};
        QTest::newRow("stereo 44.1 kHz") << 44100 << 2 << qint64{4096};
        QTest::newRow("six channels") << 48000 << 6 << qint64{1000};
    }

    void sourceGivesTheRenderersSamplesThenSilence() {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(qint64, readBytes);
        const std::vector<composer::Symbol> symbols =
            testing::SymbolsOfMelody(U"16a1 32- 16.#c3 8e2");
        sound::MelodyRenderer renderer(symbols, 200, rate);
        // A second renderer with the same symbols, tempo and rate gives the reference in mono, and
        // the tail is appended as zeros, counted in frames.
        std::vector<std::int16_t> expected(renderer.totalSamples());
        renderer.Render(expected);
        const std::uint64_t tail = 1234;
        expected.resize(expected.size() + tail, 0);

        MelodySource source(symbols, 200, Format(rate, channels));
        source.setSilenceAfter(tail);
        // Without Unbuffered, QIODevice would read ahead into its own buffer, and the source would
        // not see the read sizes of the rows.
        QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QVERIFY(source.isSequential());
        QCOMPARE(source.melodyFrames(), renderer.totalSamples());
        QVERIFY(!source.atEnd());
        QSignalSpy handed(&source, &MelodySource::handedOut);

        const std::vector<std::int16_t> read = ReadAll(source, readBytes);
        QCOMPARE(read.size(), expected.size() * static_cast<std::size_t>(channels));
        for (std::size_t frame = 0; frame < expected.size(); ++frame) {
            for (int c = 0; c < channels; ++c) {
                // Channels are interleaved: in stereo, frame 10 lies at indices 20 and 21, and
                // both must hold the renderer's one sample.
                const std::int16_t got =
                    read[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
                if (got != expected[frame]) {
                    QFAIL(qPrintable(QStringLiteral("frame %1, channel %2: %3, not %4")
                                         .arg(frame)
                                         .arg(c)
                                         .arg(got)
                                         .arg(expected[frame])));
                }
            }
        }
        QVERIFY(source.atEnd());
        QCOMPARE(source.bytesAvailable(), qint64{0});
        // Frames are counted here, with the silence included and whatever the number of channels.
        QCOMPARE(source.handed(), expected.size());
        QVERIFY(!handed.isEmpty());
        QCOMPARE(handed.last().at(0).toULongLong(), expected.size());
        QCOMPARE(source.SymbolAt(0), std::size_t{0});
        // The first frame of the silence belongs to no symbol, which is told as the index one past
        // the last.
        QCOMPARE(source.SymbolAt(source.melodyFrames()), symbols.size());
    }

    // A read too small for one frame gives nothing and moves nothing.
    void aReadSmallerThanAFrameGivesNothing() {
        const std::vector<composer::Symbol> symbols = testing::SymbolsOfMelody(U"4c1");
        MelodySource source(symbols, 125, Format(48000, 2));
        QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        // A stereo frame takes 4 bytes, so 3 cannot hold one. The answer is 0 and not -1, and the
        // source stays short of its end.
        char buffer[3];
        QCOMPARE(source.read(buffer, 3), qint64{0});
        QCOMPARE(source.handed(), std::uint64_t{0});
        QVERIFY(!source.atEnd());
    }
};

QTEST_GUILESS_MAIN(MelodyPlayerTest)
#include "melody_player_test.moc"
