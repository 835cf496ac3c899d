// "&Escuchar", "&Detener" and "&Tempo" in the window. Without a sound output: the tempo choices,
// Escuchar doing first what Convertir does, Escuchar disabled. With the private PulseAudio server
// of with_private_pulse.sh: the melody recorded off the null sink's monitor has the melody's
// pitches and timing, the token being heard is highlighted, Detener silences at once, closing the
// window ends the sound, an output that appears enables Escuchar, a server that restarts or starts
// late is followed, and a server that goes away stops the playback quietly.

#include <composer/composer.h>
#include <ui/guide/guide_window.h>
#include <ui/import/import_dialog.h>
#include <ui/main_window.h>

#include <QClipboard>
#include <QColor>
#include <QElapsedTimer>
#include <QMenu>
#include <QPalette>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "melody_symbols.h"
#include "sound_measure.h"
#include "window_test_support.h"

using namespace tecloria;
using namespace tecloria::testing;

namespace {

constexpr int kRate = 48000;
constexpr int kQuiet = 40;                      // below this a recorded sample is silence
constexpr std::size_t kGap = kRate * 2 / 1000;  // 2 ms of silence part two sounds

QString Sink() { return qEnvironmentVariable("TECLORIA_TEST_SINK"); }
bool HaveServer() { return !Sink().isEmpty(); }

// Records the null sink's monitor, 16-bit mono at 48 kHz, from start() to stop().
class Recorder {
public:
    bool start() {
        process_.setProgram(QStringLiteral("parec"));
        process_.setArguments({QStringLiteral("--device=%1.monitor").arg(Sink()),
                               QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"),
                               QStringLiteral("--format=s16le"),
                               QStringLiteral("--latency-msec=10"), QStringLiteral("--raw")});
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_,
                         [this] { data_ += process_.readAllStandardOutput(); });
        process_.start();
        if (!process_.waitForStarted(5000)) return false;
        // Recording has begun once the first samples arrive.
        for (int i = 0; i < 500 && data_.isEmpty(); ++i) QTest::qWait(10);
        return !data_.isEmpty();
    }

    std::vector<std::int16_t> stop() {
        process_.terminate();
        process_.waitForFinished(5000);
        data_ += process_.readAllStandardOutput();
        std::vector<std::int16_t> samples(static_cast<std::size_t>(data_.size()) / 2);
        std::memcpy(samples.data(), data_.constData(), samples.size() * 2);
        return samples;
    }

private:
    QProcess process_;
    QByteArray data_;
};

double Seconds(std::size_t samples) { return static_cast<double>(samples) / kRate; }

// How long a note sounds before the silence that ends it: a tenth of its length, at most 40 ms.
double SoundingSeconds(const composer::Symbol& note, int tempo) {
    const double seconds = composer::SecondsOf(note, tempo);
    return seconds - std::min(seconds / 10, 0.040);
}

// Where each run of sound starts and how long it lasts, in seconds, for a failure's message.
QString DescribeRuns(const std::vector<SoundRun>& runs) {
    QStringList parts;
    for (const SoundRun& run : runs)
        parts << QStringLiteral("%1+%2")
                     .arg(Seconds(run.begin), 0, 'f', 3)
                     .arg(Seconds(run.end - run.begin), 0, 'f', 3);
    return parts.join(QLatin1Char(' '));
}

// Stops the private server ("--stop"), or starts it again on the same socket ("--start").
bool ControlServer(const QString& what) {
    QProcess script;
    script.setStandardOutputFile(QProcess::nullDevice());
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(qEnvironmentVariable("TECLORIA_PULSE_SCRIPT"),
                 {what, qEnvironmentVariable("TECLORIA_PULSE_DIR")});
    return script.waitForFinished(20000) && script.exitStatus() == QProcess::NormalExit &&
           script.exitCode() == 0;
}

// Why the recorded sound is not `melody` played once, at 125 ppm, its notes at their pitches; empty
// when it is.
QString NotMelody(const std::vector<std::int16_t>& samples, const QString& melody) {
    const std::vector<composer::Symbol> symbols = SymbolsOfMelody(melody.toStdU32String());
    std::vector<const composer::Symbol*> notes;
    for (const composer::Symbol& symbol : symbols) {
        if (!symbol.rest) notes.push_back(&symbol);
    }
    const std::vector<SoundRun> runs = SoundRuns(samples, kQuiet, kGap);
    if (runs.size() != notes.size()) {
        return QStringLiteral("%1 sounds, not %2").arg(runs.size()).arg(notes.size());
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const double hertz = composer::FrequencyOf(*notes[i]);
        const double measured = MeasuredHertz(
            std::span(samples).subspan(runs[i].begin, runs[i].end - runs[i].begin), kRate);
        if (std::abs(measured - hertz) >= hertz / 100) {
            return QStringLiteral("note %1 at %2 Hz, not %3 Hz").arg(i).arg(measured).arg(hertz);
        }
    }
    return {};
}

// The tokens marked as being heard in a box.
QStringList HeardIn(const QPlainTextEdit* box) {
    QStringList marked;
    for (const QTextEdit::ExtraSelection& mark : box->extraSelections()) {
        if (mark.format.background().color() == QColor(255, 214, 102)) {
            marked << mark.cursor.selectedText();
        }
    }
    return marked;
}

bool RunPactl(const QStringList& arguments) {
    QProcess pactl;
    pactl.setStandardOutputFile(QProcess::nullDevice());
    pactl.start(QStringLiteral("pactl"), arguments);
    return pactl.waitForFinished(10000) && pactl.exitStatus() == QProcess::NormalExit &&
           pactl.exitCode() == 0;
}

}  // namespace

// The tests of the real sound need the private server, and its sink enables Escuchar once the
// menu has been opened.
#define REQUIRE_SOUND_SERVER()                                                               \
    do {                                                                                     \
        if (!HaveServer()) QSKIP("needs the private sound server of with_private_pulse.sh"); \
        lookAtToolsMenu();                                                                   \
        QVERIFY2(listen()->isEnabled(), "Escuchar is disabled although there is a sink");    \
    } while (false)

class ListenTest : public QObject {
    Q_OBJECT

private:
    RecordingLauncher launcher_;
    std::unique_ptr<frmmain> window_;

    frmmain& window() { return *window_; }
    QPlainTextEdit* text1() { return Control<QPlainTextEdit>(window(), "Text1"); }
    QAction* listen() { return Item(window(), QStringLiteral("mnutoolslisten")); }
    QAction* stop() { return Item(window(), QStringLiteral("mnutoolsstop")); }
    bool playing() { return stop()->isEnabled(); }

    // Escuchar on a melody of 7.68 s (at 125 ppm), then `milliseconds` of it; whether it plays.
    bool playLongMelodyFor(int milliseconds) {
        SetText(window(), "Text1", QStringLiteral("1a1 1a1 1a1 1a1"));
        listen()->trigger();
        QTest::qWait(milliseconds);
        return playing();
    }

    // Opens and closes the Herramientas menu, as a user looking for Escuchar does.
    void lookAtToolsMenu() {
        QMenu* menu = Item(window(), QStringLiteral("mnutools"))->menu();
        menu->popup(window().mapToGlobal(QPoint(0, 0)));
        QTest::qWait(20);
        menu->hide();
    }

private slots:
    void init() {
        launcher_.targets.clear();
        window_ = std::make_unique<frmmain>(launcher_);
        window_->show();
    }

    void cleanup() { window_.reset(); }

    // ---- Any machine ----

    void tempoChoicesAreExclusiveFrom40To250() {
        QCOMPARE(window().tempo(), 125);
        QAction* tempo = Item(window(), QStringLiteral("mnutoolstempo"));
        QCOMPARE(tempo->text(), QStringLiteral("&Tempo"));
        QStringList captions;
        QStringList checked;
        for (QAction* item : tempo->menu()->actions()) {
            captions << item->text();
            QVERIFY(item->isCheckable());
            if (item->isChecked()) checked << item->objectName();
        }
        // Each with an access key of its own: a digit, or for the last the p of ppm.
        QCOMPARE(captions, (QStringList{"&40 ppm", "&50 ppm", "6&3 ppm", "&80 ppm", "&100 ppm",
                                        "1&25 ppm", "1&60 ppm", "2&00 ppm", "250 &ppm"}));
        QCOMPARE(checked, QStringList{"mnutempo5"});

        Item(window(), QStringLiteral("mnutempo2"))->trigger();
        QCOMPARE(window().tempo(), 63);
        QVERIFY(!Item(window(), QStringLiteral("mnutempo5"))->isChecked());
        Item(window(), QStringLiteral("mnutempo2"))->trigger();  // choosing it again keeps it
        QVERIFY(Item(window(), QStringLiteral("mnutempo2"))->isChecked());
        QCOMPARE(window().tempo(), 63);

        const std::pair<int, int> nearest[] = {{130, 125}, {1000, 250}, {0, 40},   {-5, 40},
                                               {90, 80},   {57, 63},    {160, 160}};
        for (const auto& [asked, chosen] : nearest) {
            window().setTempo(asked);
            QCOMPARE(window().tempo(), chosen);
            const QString name =
                QStringLiteral("mnutempo%1")
                    .arg(std::find(composer::kTempos.begin(), composer::kTempos.end(), chosen) -
                         composer::kTempos.begin());
            QVERIFY2(Item(window(), name)->isChecked(), qPrintable(name));
        }
    }

    void listenFirstDoesWhatConvertDoes_data() {
        QTest::addColumn<QString>("melody");
        QTest::newRow("good melody over lines") << "8a1   8-\n16c2";
        QTest::newRow("failing token") << "4c1  8h1 4d1";
        QTest::newRow("dotted rest") << "4c1 8.- 4d1";
        QTest::newRow("empty") << "";
    }

    // The same boxes, token list, message and selection as "&Convertir" gives.
    void listenFirstDoesWhatConvertDoes() {
        QFETCH(QString, melody);
        struct Outcome {
            QString text1, text2;
            QStringList tokens;
            int selectionStart, selectionEnd;
            QList<SeenMessage> messages;
        };
        auto run = [&](const std::function<void()>& command) {
            SetText(window(), "Text1", melody);
            SetText(window(), "Text2", QStringLiteral("old keys"));
            ModalWatcher watcher;
            command();
            const QTextCursor cursor = text1()->textCursor();
            Outcome outcome{TextOf(window(), "Text1"), TextOf(window(), "Text2"),
                            TokensOf(window()),        cursor.selectionStart(),
                            cursor.selectionEnd(),     watcher.messages()};
            window().mnutoolsstop_Click();
            return outcome;
        };
        const Outcome converted = run([&] { Item(window(), "mnutoolsconvert")->trigger(); });
        // The handler itself: without a sound output the item is disabled.
        const Outcome listened = run([&] { window().mnutoolslisten_Click(); });
        QCOMPARE(listened.text1, converted.text1);
        QCOMPARE(listened.text2, converted.text2);
        QCOMPARE(listened.tokens, converted.tokens);
        QCOMPARE(listened.selectionStart, converted.selectionStart);
        QCOMPARE(listened.selectionEnd, converted.selectionEnd);
        QCOMPARE(listened.messages.size(), converted.messages.size());
        for (qsizetype i = 0; i < converted.messages.size(); ++i) {
            QCOMPARE(listened.messages[i].text, converted.messages[i].text);
            QCOMPARE(listened.messages[i].title, converted.messages[i].title);
        }
    }

    void withoutAnOutputListenIsDisabled() {
        if (HaveServer()) QSKIP("a sound output is there");
        QVERIFY(!stop()->isEnabled());
        lookAtToolsMenu();
        QVERIFY(!listen()->isEnabled());
        QVERIFY(!stop()->isEnabled());
        lookAtToolsMenu();
        QVERIFY(!listen()->isEnabled());
        listen()->trigger();  // a disabled item does nothing
        QCOMPARE(TextOf(window(), "Text2"), QString());

        // Everything else works; the handler itself converts and plays nothing, quietly.
        SetText(window(), "Text1", QStringLiteral("8a1 8-"));
        ModalWatcher watcher;
        window().mnutoolslisten_Click();
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("6 8 0 "));
        QVERIFY(!stop()->isEnabled());
        QVERIFY(text1()->extraSelections().isEmpty());
        Item(window(), QStringLiteral("mnutoolsconvert"))->trigger();
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("6 8 0 "));
        QCOMPARE(watcher.messages().size(), 0);
    }

    // ---- With the private sound server ----

    // The recorded sound holds each note at its pitch, at its time, for its length less the gap.
    void playsTheMelodyIntoTheSink() {
        REQUIRE_SOUND_SERVER();
        // It starts with a rest: the monitor may lose the first milliseconds of a new stream.
        const QString melody = QStringLiteral("16- 8a1 8- 16c2 16c2 4.#f2 32#e1 8b3");
        const std::vector<composer::Symbol> symbols = SymbolsOfMelody(melody.toStdU32String());
        SetText(window(), "Text1", melody);
        Item(window(), QStringLiteral("mnutempo6"))->trigger();  // 160 ppm
        QTextCursor caret(text1()->document());
        caret.setPosition(1);
        caret.setPosition(3, QTextCursor::KeepAnchor);
        text1()->setTextCursor(caret);

        Recorder recorder;
        QVERIFY(recorder.start());
        ModalWatcher watcher;
        QElapsedTimer clock;
        clock.start();
        listen()->trigger();
        QVERIFY(playing());

        // The token being heard, by where it starts in the melody box, each time it changes.
        QList<int> heard;
        QList<double> heardAt;  // seconds after Escuchar
        while (playing()) {
            const QList<QTextEdit::ExtraSelection> selections = text1()->extraSelections();
            if (!selections.isEmpty()) {
                const int start = selections.front().cursor.selectionStart();
                if (heard.isEmpty() || heard.back() != start) {
                    heard << start;
                    heardAt << clock.elapsed() / 1000.0;
                }
            }
            QTest::qWait(3);
            QVERIFY2(heard.size() < 100, "the highlight does not end");
        }
        QTest::qWait(200);
        const std::vector<std::int16_t> samples = recorder.stop();

        QCOMPARE(heard, (QList<int>{0, 4, 8, 11, 16, 21, 27, 33}));
        // Each token lights up as it is heard: after it is due, by no more than the output's
        // buffer, a tick of its feeding and what a busy machine adds to the window's own wait.
        double due = 0;
        for (qsizetype k = 0; k < heard.size(); ++k) {
            const double late = heardAt[k] - due;
            QVERIFY2(
                late > -0.01 && late < 0.4,
                qPrintable(QStringLiteral("token %1 lit %2 s after it was due").arg(k).arg(late)));
            due += composer::SecondsOf(symbols[static_cast<std::size_t>(k)], 160);
        }
        QVERIFY(text1()->extraSelections().isEmpty());
        QCOMPARE(text1()->toPlainText(), melody);  // text, caret and selection left alone
        QCOMPARE(text1()->textCursor().selectionStart(), 1);
        QCOMPARE(text1()->textCursor().selectionEnd(), 3);
        QVERIFY(listen()->isEnabled());
        QCOMPARE(watcher.messages().size(), 0);

        std::vector<double> starts;  // of the notes, in seconds from the melody's start
        std::vector<const composer::Symbol*> notes;
        double at = 0;
        for (const composer::Symbol& symbol : symbols) {
            if (!symbol.rest) {
                starts.push_back(at);
                notes.push_back(&symbol);
            }
            at += composer::SecondsOf(symbol, 160);
        }
        const std::vector<SoundRun> runs = SoundRuns(samples, kQuiet, kGap);
        QCOMPARE(runs.size(), notes.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const double sounding = SoundingSeconds(*notes[i], 160);
            const double hertz = composer::FrequencyOf(*notes[i]);
            const auto run = std::span(samples).subspan(runs[i].begin, runs[i].end - runs[i].begin);
            QVERIFY2(std::abs(Seconds(run.size()) - sounding) < 0.002,
                     qPrintable(QStringLiteral("note %1 sounds %2 s, not %3 s")
                                    .arg(i)
                                    .arg(Seconds(run.size()))
                                    .arg(sounding)));
            QVERIFY2(std::abs(MeasuredHertz(run, kRate) - hertz) < hertz / 100,
                     qPrintable(QStringLiteral("note %1 at %2 Hz, not %3 Hz")
                                    .arg(i)
                                    .arg(MeasuredHertz(run, kRate))
                                    .arg(hertz)));
            const double start = Seconds(runs[i].begin - runs[0].begin) + starts[0];
            QVERIFY2(std::abs(start - starts[i]) < 0.002,
                     qPrintable(QStringLiteral("note %1 starts at %2 s, not %3 s")
                                    .arg(i)
                                    .arg(start)
                                    .arg(starts[i])));
        }
    }

    // The phone keeps 50 symbols: Escuchar plays those and no more, and while it plays the tokens
    // beyond them are greyed in the melody box; once it ends they are not.
    void onlyWhatThePhoneKeepsIsHeardTheRestGreyed() {
        REQUIRE_SOUND_SERVER();
        QStringList tokens{QStringLiteral("16-")};  // the monitor may lose a stream's first ms
        for (int i = 1; i < 63; ++i) tokens << (i % 2 == 0 ? QStringLiteral("32c2") : "32g2");
        const QString melody = tokens.join(QLatin1Char(' '));
        SetText(window(), "Text1", melody);
        Item(window(), QStringLiteral("mnutempo8"))->trigger();  // 250 ppm: 30 ms a note
        // Where token 51 starts: after the first 50 and their spaces.
        const int leftOutFrom =
            static_cast<int>(melody.section(QLatin1Char(' '), 0, 49).size()) + 1;

        Recorder recorder;
        QVERIFY(recorder.start());
        listen()->trigger();
        QVERIFY(playing());
        const QColor greyed = text1()->palette().color(QPalette::Disabled, QPalette::Text);
        bool seenGreyed = false;
        for (const QTextEdit::ExtraSelection& mark : text1()->extraSelections()) {
            if (mark.format.foreground().color() == greyed &&
                mark.cursor.selectionStart() == leftOutFrom &&
                mark.cursor.selectionEnd() == melody.size()) {
                seenGreyed = true;
            }
        }
        QVERIFY(seenGreyed);
        QTRY_VERIFY_WITH_TIMEOUT(!playing(), 10000);
        QTest::qWait(200);
        const std::vector<std::int16_t> samples = recorder.stop();
        QVERIFY(text1()->extraSelections().isEmpty());

        // 49 notes after the rest, each its own run of sound: what the phone keeps.
        const std::vector<SoundRun> runs = SoundRuns(samples, kQuiet, kGap);
        QCOMPARE(runs.size(), std::size_t{49});
    }

    // A note the guide sounds as its step is entered marks that step's token as the one being
    // heard, also after an Escuchar has ended (whose token places are of another playback).
    void theGuidesNoteMarksItsOwnToken() {
        REQUIRE_SOUND_SERVER();
        SetText(window(), "Text1", QStringLiteral("8c1 8d1 8e1"));
        listen()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!playing(), 10000);
        Item(window(), QStringLiteral("mnutoolsguide"))->trigger();
        frmGuide* guide = window().guide();
        QVERIFY(guide != nullptr);
        QVERIFY(guide->soundOnStep());
        guide->next();  // 1
        guide->next();  // 8: the first note is entered and sounds
        guide->next();  // 2: the second
        // As soon as the note is heard, and never the first token.
        QTRY_COMPARE_WITH_TIMEOUT(HeardIn(text1()), QStringList{"8d1"}, 5000);
    }

    // The import dialog's Escuchar plays what it would take, marks the token being heard in its
    // notation and reads Detener while it plays, which stops it. The melody box, heard before, is
    // not marked by the dialog's melody.
    void theImportDialogListensAndStops() {
        REQUIRE_SOUND_SERVER();
        SetText(window(), "Text1", QStringLiteral("8c1 8d1 8e1"));
        listen()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!playing(), 10000);
        QGuiApplication::clipboard()->setText(QStringLiteral("1a1 1g1 1a1 1g1"));
        DialogAnswer<frmImport> answer([this](frmImport& dialog) {
            auto* button = Control<QPushButton>(dialog, "cmdListen");
            auto* notation = Control<QPlainTextEdit>(dialog, "txtNotation");
            QCOMPARE(button->text(), QStringLiteral("&Escuchar"));
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(playing());
            QCOMPARE(button->text(), QStringLiteral("&Detener"));
            QCOMPARE(button->accessibleName(), QStringLiteral("Detener"));
            QTRY_COMPARE_WITH_TIMEOUT(HeardIn(notation), QStringList{"1a1"}, 5000);
            QVERIFY(HeardIn(text1()).isEmpty());
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(!playing());
            QCOMPARE(button->text(), QStringLiteral("&Escuchar"));
            QVERIFY(HeardIn(notation).isEmpty());
            dialog.reject();
        });
        Item(window(), QStringLiteral("mnufileimport"))->trigger();
        QCOMPARE(answer.answered(), 1);
    }

    void listeningAgainStartsOver() {
        REQUIRE_SOUND_SERVER();
        // A scale at 125 ppm: 0.24 s a note.
        SetText(window(), "Text1", QStringLiteral("8c1 8d1 8e1 8f1 8g1 8a1 8b1 8c2"));
        Recorder recorder;
        QVERIFY(recorder.start());
        QElapsedTimer firstTime;
        listen()->trigger();
        firstTime.start();
        QTest::qWait(600);
        const double played = firstTime.elapsed() / 1000.0;  // more than 0.6 s on a busy machine
        listen()->trigger();
        QVERIFY(playing());
        QTRY_VERIFY_WITH_TIMEOUT(!playing(), 10000);
        QTest::qWait(200);
        const std::vector<std::int16_t> samples = recorder.stop();

        const std::vector<SoundRun> runs = SoundRuns(samples, kQuiet, kGap);
        QVERIFY2(runs.size() > 8 && runs.size() < 16, qPrintable(QString::number(runs.size())));
        const std::vector<composer::Symbol> scale =
            SymbolsOfMelody(U"8c1 8d1 8e1 8f1 8g1 8a1 8b1 8c2");
        for (std::size_t i = 0; i < scale.size(); ++i) {
            const SoundRun& run = runs[runs.size() - scale.size() + i];
            const double hertz = composer::FrequencyOf(scale[i]);
            // The pitch of the note's own sound, the last nine tenths of it, at the run's end: the
            // scale may start over with no silence after the note it cut short, which then
            // begins the same run.
            const auto sounding =
                static_cast<std::size_t>(SoundingSeconds(scale[i], 125) * kRate * 0.9);
            const std::size_t from = run.end - std::min(sounding, run.end - run.begin);
            const double measured =
                MeasuredHertz(std::span(samples).subspan(from, run.end - from), kRate);
            QVERIFY2(std::abs(measured - hertz) < hertz / 100,
                     qPrintable(QStringLiteral("note %1 of the scale at %2 Hz, not %3 Hz; the "
                                               "runs of sound: %4")
                                    .arg(i)
                                    .arg(measured)
                                    .arg(hertz)
                                    .arg(DescribeRuns(runs))));
        }
        // The first time, the scale got no further than the notes due in the time it played (and
        // the output's buffer).
        const std::size_t first = runs.size() - scale.size();
        const auto due = static_cast<std::size_t>((played + 0.2) / 0.24) + 1;
        QVERIFY2(first >= 1 && first <= due,
                 qPrintable(QStringLiteral("%1 notes in %2 s").arg(first).arg(played)));
        QVERIFY(Seconds(runs[first].begin - runs[0].begin) < played + 0.4);
    }

    // Nothing to hear: a melody with no notes or rests stops what played and plays nothing.
    void listeningToNothingStops() {
        REQUIRE_SOUND_SERVER();
        QVERIFY(playLongMelodyFor(0));
        SetText(window(), "Text1", QStringLiteral("  x  "));
        listen()->trigger();
        QVERIFY(!playing());
        QVERIFY(text1()->extraSelections().isEmpty());
        QVERIFY(listen()->isEnabled());
    }

    void stopSilencesAtOnce() {
        REQUIRE_SOUND_SERVER();
        Recorder recorder;
        QVERIFY(recorder.start());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(playLongMelodyFor(700));
        const double played = clock.elapsed() / 1000.0;  // more than 0.7 s on a busy machine
        QVERIFY(!text1()->extraSelections().isEmpty());
        stop()->trigger();
        QVERIFY(!playing());
        QVERIFY(listen()->isEnabled());
        QVERIFY(text1()->extraSelections().isEmpty());
        QTest::qWait(1000);
        const std::vector<std::int16_t> samples = recorder.stop();

        const std::vector<SoundRun> runs = SoundRuns(samples, kQuiet, kGap);
        QCOMPARE(runs.size(), 1u);
        const double heard = Seconds(runs[0].end - runs[0].begin);
        // As long as it played before Detener, and not beyond the output's buffer after it.
        QVERIFY2(heard > 0.3 && heard < played + 0.5,
                 qPrintable(QStringLiteral("%1 s heard of %2 s played").arg(heard).arg(played)));
        QVERIFY(Seconds(samples.size() - runs[0].end) > 0.7);
    }

    void closingTheWindowEndsTheSound_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("close") << "close";
        QTest::newRow("Salir") << "mnufileext";
    }

    void closingTheWindowEndsTheSound() {
        REQUIRE_SOUND_SERVER();
        QFETCH(QString, how);
        Recorder recorder;
        QVERIFY(recorder.start());
        QVERIFY(playLongMelodyFor(500));
        if (how == "close") {
            window().close();
        } else {
            Item(window(), how)->trigger();
        }
        QVERIFY(!playing());
        QTest::qWait(1000);
        const std::vector<std::int16_t> samples = recorder.stop();
        const std::vector<SoundRun> runs = SoundRuns(samples, kQuiet, kGap);
        QCOMPARE(runs.size(), 1u);
        QVERIFY(Seconds(samples.size() - runs[0].end) > 0.7);
    }

    // The output goes while it plays: the playback stops, quietly, and Escuchar is disabled; it is
    // enabled again once an output appears.
    void outputsThatGoAndComeDisableAndEnableListen() {
        REQUIRE_SOUND_SERVER();
        ModalWatcher watcher;
        QVERIFY(playLongMelodyFor(300));
        QVERIFY(RunPactl({QStringLiteral("unload-module"), QStringLiteral("module-null-sink")}));
        for (int i = 0; i < 100 && listen()->isEnabled(); ++i) lookAtToolsMenu();
        QVERIFY(!listen()->isEnabled());
        QVERIFY(!playing());
        QVERIFY(text1()->extraSelections().isEmpty());
        QCOMPARE(watcher.messages().size(), 0);
        QVERIFY(RunPactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                          QStringLiteral("sink_name=%1").arg(Sink()), QStringLiteral("rate=48000"),
                          QStringLiteral("channels=1")}));
        for (int i = 0; i < 100 && !listen()->isEnabled(); ++i) lookAtToolsMenu();
        QVERIFY(listen()->isEnabled());
        QVERIFY(!playing());
    }

    // Escuchar on `melody` (at 125 ppm), recorded to its end: empty when it sounds as written.
    QString listenAndRecord(const QString& melody) {
        Recorder recorder;
        if (!recorder.start()) return QStringLiteral("the monitor does not record");
        SetText(window(), "Text1", melody);
        listen()->trigger();
        if (!playing()) return QStringLiteral("Escuchar does not play");
        for (int i = 0; i < 1000 && playing(); ++i) QTest::qWait(10);
        QTest::qWait(200);
        return NotMelody(recorder.stop(), melody);
    }

    // The sound server restarts while nothing plays, as a desktop restarts it: Escuchar is
    // disabled while it is away and plays again once it is back, in the same window.
    void listenFollowsAServerThatRestarts() {
        REQUIRE_SOUND_SERVER();
        const QString melody = QStringLiteral("8- 8c1 8e1 8g1");
        QCOMPARE(listenAndRecord(melody), QString());

        QVERIFY(ControlServer(QStringLiteral("--stop")));
        lookAtToolsMenu();
        QVERIFY(!listen()->isEnabled());
        ModalWatcher watcher;
        window().mnutoolslisten_Click();  // converts, and plays nothing
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("0 8 1 8 3 5 "));
        QVERIFY(!playing());
        lookAtToolsMenu();
        QVERIFY(!listen()->isEnabled());

        QVERIFY(ControlServer(QStringLiteral("--start")));
        lookAtToolsMenu();
        QVERIFY(listen()->isEnabled());
        QCOMPARE(listenAndRecord(QStringLiteral("8- 8a1 8f1 8d2")), QString());
        QCOMPARE(watcher.messages().size(), 0);
    }

    // A server that starts only after the window looked for one and found none is used.
    void aServerThatStartsLaterIsUsed() {
        if (!HaveServer()) QSKIP("needs the private sound server of with_private_pulse.sh");
        QVERIFY(ControlServer(QStringLiteral("--stop")));
        window_.reset();
        window_ = std::make_unique<frmmain>(launcher_);
        window_->show();
        lookAtToolsMenu();
        QVERIFY(!listen()->isEnabled());

        QVERIFY(ControlServer(QStringLiteral("--start")));
        lookAtToolsMenu();
        QVERIFY(listen()->isEnabled());
        QCOMPARE(listenAndRecord(QStringLiteral("8- 8g1 8b1 8d2 8g2")), QString());
    }

    // Last: the server does not come back.
    void aServerThatGoesAwayStopsQuietly() {
        REQUIRE_SOUND_SERVER();
        ModalWatcher watcher;
        QVERIFY(playLongMelodyFor(300));
        QVERIFY(ControlServer(QStringLiteral("--stop")));
        QTRY_VERIFY_WITH_TIMEOUT(!playing(), 5000);
        QVERIFY(text1()->extraSelections().isEmpty());
        window().mnutoolslisten_Click();  // converts, and plays nothing
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("6 9 9 6 6 6 "));
        QCOMPARE(watcher.messages().size(), 0);
    }
};

QTEST_MAIN(ListenTest)
#include "listen_test.moc"
