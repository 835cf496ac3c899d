// Tunes from files: "A&brir archivo..." in the import dialog with its file dialog answered as a
// user would, MIDI files with their voices, text files in every encoding people keep them in,
// every file that gives no tune said in the summary line while the melody box stays as it was,
// files dropped on the main window (its text boxes included) and on the dialog, and what Aceptar
// takes into the main window.

#include <composer/composer.h>
#include <fitting/fit.h>
#include <ringtone/midi/midi_file.h>
#include <ringtone/midi/midi_melody.h>
#include <ringtone/tune_file.h>
#include <ui/import/import_dialog.h>
#include <ui/main_window.h>

#include <sys/stat.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "export_test_support.h"
#include "midi_bytes.h"
#include "window_test_support.h"

using namespace tecloria;
using namespace tecloria::testing;

namespace {

// Ticks in a quarter note. The track builder and the file's header get the same value: if they
// differed, the notes would last longer or shorter than the beats written here. Half a beat is 240
// ticks.
constexpr int kTicks = 480;

// Copies the bytes with their length given, so that the zeros found all through a MIDI file do not
// cut it short.
QByteArray ToByteArray(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// A song's file: a first track with the song's name and its tempo (100 a minute), the tune in
// quarter notes on channel 1 in a track of no name, and drums on channel 10.
Bytes TuneAndDrums() {
    // MIDI counts the tempo in microseconds a quarter note: 60,000,000 / 600,000 = 100 a minute.
    // This track has no notes, so it gives the dialog no voice to list, but it supplies the song's
    // name and the tempo in the summary.
    Track conductor;
    conductor.Name(0, "Canción de prueba").Tempo(0, 600'000).End();
    // Each note is its start and length in beats, then its pitch. The channel is left out here and
    // comes out as channel 1; where it is given it counts from 0, so the drums' 9 below is channel
    // 10.
    const Track tune = TrackOfNotes({{0, 1, 72}, {1, 1, 74}, {2, 1, 76}, {3, 1, 77}}, kTicks);
    std::vector<BeatNote> beats;
    // Eight short hits half a beat apart, at 0, 0.5 and so on to 3.5, with two pitches in turn:
    // they last as long as the four quarter notes of the tune.
    for (int i = 0; i < 8; ++i) beats.push_back({i * 0.5, 0.25, i % 2 == 0 ? 36 : 38, 9});
    const Track drums = TrackOfNotes(beats, kTicks);
    // The order counts: the tune is the second track and the drums the third. The tests rely on
    // it, both in the row text "Pista 2 (canal 1)" and in the voice {2, 9}, which counts from 0.
    return MidiFileOf(1, kTicks, {conductor, tune, drums});
}

// Drums alone: no tune the program would choose by itself.
Bytes DrumsOnly() {
    // A file of format 0 has a single track. With both notes on channel index 9 the reader finds
    // one voice, of percussion.
    return MidiFileOf(0, kTicks, {TrackOfNotes({{0, 1, 36, 9}, {1, 1, 38, 9}}, kTicks)});
}

// One track, no name anywhere, at 125 a minute (the file gives no tempo: 120).
Bytes Nameless() { return MidiFileOf(0, kTicks, {TrackOfNotes({{0, 2, 79}, {2, 2, 81}}, kTicks)}); }

// The notes of the tune of TuneAndDrums(), as the phone writes them.
const QString kTuneNotation = QStringLiteral("4c1 4d1 4e1 4f1");
// What the dialog must say of TuneAndDrums() while the tune is chosen. The four notes follow each
// other without a gap, so no rest is added to the count.
const QString kTuneSummary =
    QStringLiteral("Archivo MIDI «Canción de prueba», 100 ppm, 4 notas y silencios");

// A tune for the clipboard, which the import dialog takes into its box when it opens. Tests put it
// there so that a box emptied by a file can be told from one that was empty from the start.
const QString kRtttl = QStringLiteral("Himno:d=4,o=6,b=100:f#,f#,g,a");

QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

// The voice list's rows as the MIDI reader describes the file's voices.
QStringList VoiceRows(const Bytes& file) {
    // The expected rows come from the reader itself, so the tests that use them check that the
    // list shows what the reader says, in its order, without repeating its wording.
    QStringList rows;
    for (const ringtone::VoiceFacts& facts :
         ringtone::DescribeVoices(ringtone::ReadMidiFile(std::span(file)))) {
        rows << QString::fromStdString(ringtone::Describe(facts));
    }
    return rows;
}

// Drags data holding the file's address onto `target` and drops it there; whether the drag was
// taken.
bool DropFile(QWidget* target, const QString& path) {
    // The data lives until this function returns, and sendEvent() delivers at once, so the events'
    // pointer to it holds. A receiver that acts later must have taken the path out by then.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(4, 4);
    // The enter event has to come first: QApplication notes the widget that accepts it and sends
    // the move and the drop there. Without it the drop would reach nobody.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    // Both answers are needed: a widget could welcome the drag and still refuse the drop.
    return enter.isAccepted() && drop.isAccepted();
}

}  // namespace

// The tests reach the import in two ways. openDialog() gives a dialog shown by itself, which the
// test drives step by step; window().openImport() comes back once the dialog is closed, so a
// DialogAnswer must be in place before the call.
class FileImportTest : public MainWindowTestBase {
    Q_OBJECT

private:
    // One folder for the whole run, emptied by cleanup() after each test, so that a test may reuse
    // a file name such as "canción.mid".
    QTemporaryDir folder_;
    // Held here and not in the test, because a failed QVERIFY or QCOMPARE returns from the test at
    // once; cleanup() still runs and closes the dialog.
    std::unique_ptr<frmImport> dialog_;

    // Writes a file into the folder and gives its path. The file is closed on return, so its
    // contents are there for the dialog to read. A failure ends the run, since the tests after it
    // would be judging a wrong file.
    QString write(const QString& name, const QByteArray& contents) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }
    QString write(const QString& name, const Bytes& contents) {
        return write(name, ToByteArray(contents));
    }

    // Shows a new dialog without blocking. Clipboard text meant for it must be set before the
    // call. The reference holds until the next openDialog() or cleanup().
    frmImport& openDialog() {
        dialog_ = std::make_unique<frmImport>();
        dialog_->show();
        dialog_->activateWindow();
        // Focus and typed keys depend on the active window: QApplication::focusWidget() is null
        // while none is active. The warning explains such a failure later in the test without
        // stopping the tests that need no focus.
        if (!QTest::qWaitForWindowActive(dialog_.get())) qWarning("the dialog is not active");
        return *dialog_;
    }

    // The import dialog's controls.
    static QString Summary(const frmImport& d) { return Control<QLabel>(d, "lblSummary")->text(); }
    static QPlainTextEdit* Box(const frmImport& d) {
        return Control<QPlainTextEdit>(d, "txtPasted");
    }
    static QString Notation(const frmImport& d) {
        return Control<QPlainTextEdit>(d, "txtNotation")->toPlainText();
    }
    static QListWidget* Voices(const frmImport& d) { return Control<QListWidget>(d, "lstVoices"); }
    static QListWidget* Remarks(const frmImport& d) {
        return Control<QListWidget>(d, "lstRemarks");
    }
    static QPushButton* Ok(const frmImport& d) { return Control<QPushButton>(d, "cmdOK"); }
    // True while both the list and its label can be seen. isVisible() also needs the dialog itself
    // to be shown, so this must be asked before the dialog closes.
    static bool VoicesShown(const frmImport& d) {
        return Voices(d)->isVisible() && Control<QLabel>(d, "lblVoices")->isVisible();
    }
    // Presses and releases the mouse on the button as a user would. If the button opens a dialog,
    // this returns after that dialog has closed, so its answer must be prepared first.
    static void Click(const frmImport& d, const char* button) {
        QTest::mouseClick(Control<QPushButton>(d, button), Qt::LeftButton);
    }

private slots:
    // When this fails, Qt Test skips the other tests, which all share the folder.
    void initTestCase() { QVERIFY(folder_.isValid()); }

    // The clipboard is emptied first, or a dialog would open with a tune left by an earlier test
    // or by the user's desktop. Each test, and each row of a data table, gets a main window of its
    // own.
    void init() {
        QGuiApplication::clipboard()->clear();
        window_ = ShowWindow(launcher_);
        QVERIFY(window_ != nullptr);
    }

    void cleanup() {
        dialog_.reset();
        window_.reset();
        // Deleting what is in a folder takes write and search permission on the folder itself, so
        // these are put back before it is emptied.
        QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        // This removes the folder along with its contents, so it is made again under the same
        // path, which folder_ keeps for the next test.
        QDir(folder_.path()).removeRecursively();
        QDir().mkpath(folder_.path());
    }

    // ---- The button and its file dialog ----

    void everyAccessKeyOfTheDialogIsItsOwn() {
        frmImport& dialog = openDialog();
        QCOMPARE(Control<QPushButton>(dialog, "cmdOpenFile")->text(),
                 QStringLiteral("A&brir archivo..."));
        QCOMPARE(Control<QLabel>(dialog, "lblVoices")->text(), QStringLiteral("&Voz:"));
        // A label's access key moves the focus to its buddy; without one, Alt+V would do nothing.
        QCOMPARE(Control<QLabel>(dialog, "lblVoices")->buddy(), Voices(dialog));
        QStringList captions;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) captions << label->text();
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            captions << button->text();
        }
        // The access key is the character after the ampersand: "A&brir archivo..." gives b.
        // Letters are compared in lower case, as the keyboard makes no difference between them.
        static const QRegularExpression key(QStringLiteral("&([^&])"));
        QSet<QChar> keys;
        // Counted so that the test cannot pass merely because captions have lost their keys. A
        // control added with an access key changes the number expected below.
        int found = 0;
        for (const QString& caption : captions) {
            const QRegularExpressionMatch match = key.match(caption);
            if (!match.hasMatch()) continue;
            ++found;
            const QChar letter = match.captured(1).front().toLower();
            QVERIFY2(!keys.contains(letter), qPrintable(caption));
            keys.insert(letter);
        }
        // Pegue, Voz, Transponer, Menos pulsaciones, Empezar, Notación, Observaciones, Abrir ...
        QCOMPARE(found, 11);
    }

    void openButtonOffersTunesAndEveryFile_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("a MIDI file chosen") << true;
        QTest::newRow("Escape") << false;
    }

    void openButtonOffersTunesAndEveryFile() {
        QFETCH(bool, accept);
        const QString path = write(QStringLiteral("canción.mid"), TuneAndDrums());
        QGuiApplication::clipboard()->setText(kRtttl);
        frmImport& dialog = openDialog();
        QStringList filters;
        bool ownDialog = false;
        // Starts at a value other than the one expected, so that an answer that never ran shows up
        // in the comparison.
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        // Runs while the click below is still waiting for the file dialog. What it sees is copied
        // into locals and compared after the dialog has gone.
        DialogAnswer<QFileDialog> answer([&](QFileDialog& files) {
            filters = files.nameFilters();
            // Qt's own dialog is needed for the test to find its controls by name. ReadOnly keeps
            // the user from renaming, deleting or creating anything from within it.
            ownDialog = files.testOption(QFileDialog::DontUseNativeDialog) &&
                        files.testOption(QFileDialog::ReadOnly);
            mode = files.fileMode();
            if (!accept) {
                QTest::keyClick(&files, Qt::Key_Escape);
                return;
            }
            // The name Qt gives the file name box in its own dialog; a native dialog has no such
            // widget to find.
            auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        Click(dialog, "cmdOpenFile");
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(filters, (QStringList{QStringLiteral("Melodías (*.mid *.midi *.kar *.rtttl "
                                                      "*.rtx *.txt)"),
                                       QStringLiteral("Todos los archivos (*)")}));
        QVERIFY(ownDialog);
        QCOMPARE(mode, QFileDialog::ExistingFile);
        QVERIFY(dialog.isVisible());
        if (accept) {
            QCOMPARE(Summary(dialog), kTuneSummary);
            QVERIFY(VoicesShown(dialog));
            // The tune pasted from the clipboard at the opening is gone: a MIDI file takes the
            // place of the text.
            QCOMPARE(Box(dialog)->toPlainText(), QString());
        } else {  // as it was
            QCOMPARE(Box(dialog)->toPlainText(), kRtttl);
            QVERIFY(!VoicesShown(dialog));
        }
    }

    // ---- MIDI files ----

    void midiFileListsItsVoicesWithTheMelodyChosen() {
        const Bytes bytes = TuneAndDrums();
        const QString path = write(QStringLiteral("canción.mid"), bytes);
        QGuiApplication::clipboard()->setText(kRtttl);
        frmImport& dialog = openDialog();
        QVERIFY(!VoicesShown(dialog));
        dialog.openFile(path);

        QVERIFY(VoicesShown(dialog));
        const QStringList rows = Rows(Voices(dialog));
        QCOMPARE(rows, VoiceRows(bytes));
        // Three tracks give two voices: the first track holds a name and a tempo but no notes.
        QCOMPARE(rows.size(), 2);
        // Tracks and channels are shown counting from 1, so track 1 and channel 0 of the file read
        // as "Pista 2 (canal 1)".
        QVERIFY2(rows[0].startsWith(QStringLiteral("Pista 2 (canal 1)")), qPrintable(rows[0]));
        QVERIFY2(rows[1].contains(QStringLiteral("(canal 10): Batería estándar")),
                 qPrintable(rows[1]));
        QCOMPARE(Voices(dialog)->currentRow(), 0);
        // The list takes the focus, so the arrow keys change the voice straight after opening a
        // file.
        QCOMPARE(QApplication::focusWidget(), Voices(dialog));

        // The box is left for a text to read instead, and says so.
        QCOMPARE(Box(dialog)->toPlainText(), QString());
        QVERIFY(Box(dialog)->placeholderText().contains(QStringLiteral("«canción.mid»")));
        QCOMPARE(Summary(dialog), kTuneSummary);
        QCOMPARE(Notation(dialog), kTuneNotation);
        QCOMPARE(dialog.notation(), kTuneNotation.toStdU32String());
        QCOMPARE(dialog.reading().tempo, 100);
        // With nothing to remark, the list holds one row that says so and is not left empty.
        QCOMPARE(Rows(Remarks(dialog)),
                 QStringList{QStringLiteral("Ninguna: todo se ha leído tal cual")});
        QVERIFY(Ok(dialog)->isEnabled());
    }

    void choosingAnotherVoiceReadsItAfresh() {
        const Bytes bytes = TuneAndDrums();
        frmImport& dialog = openDialog();
        dialog.openFile(write(QStringLiteral("canción.mid"), bytes));
        auto* start = Control<QSpinBox>(dialog, "spnStart");
        auto* transpose = Control<QSpinBox>(dialog, "spnTranspose");
        // Both are moved from their starting values, so that the return to the first symbol and to
        // the best transposition can be seen after the voice changes.
        start->setValue(2);
        transpose->setValue(3);

        QTest::keyClick(Voices(dialog), Qt::Key_Down);  // the drums
        QCOMPARE(Voices(dialog)->currentRow(), 1);
        const ringtone::MidiFile file = ringtone::ReadMidiFile(std::span(bytes));
        // The voice is its track and channel, both counted from 0: the third track and channel 10.
        // The dialog's reading must match one made directly from the same bytes.
        const ringtone::Reading drums = ringtone::ReadMidiMelody(file, {2, 9});
        QCOMPARE(dialog.reading().notation, drums.notation);
        QCOMPARE(dialog.reading().symbols.size(), drums.symbols.size());
        // A new tune: from its first symbol, at the transposition best for it.
        QCOMPARE(start->value(), 1);
        // The expected value is worked out from the drums' own notes. The 3 set above belonged to
        // the tune and must not carry over.
        QCOMPARE(transpose->value(), fitting::BestTransposition(drums.written));
        QCOMPARE(Notation(dialog), QString::fromStdU32String(dialog.notation()));
        QVERIFY(Notation(dialog) != kTuneNotation);
        QVERIFY(Summary(dialog).startsWith(QStringLiteral("Archivo MIDI «Canción de prueba»")));

        // Going back up gives the tune again without opening the file a second time, and the
        // result is the same as on opening.
        QTest::keyClick(Voices(dialog), Qt::Key_Up);
        QCOMPARE(Notation(dialog), kTuneNotation);
        QCOMPARE(Summary(dialog), kTuneSummary);
    }

    // The box read again as soon as the user types in it: the file gives way.
    void typingInTheBoxReadsTheTextInstead() {
        frmImport& dialog = openDialog();
        dialog.openFile(write(QStringLiteral("canción.mid"), TuneAndDrums()));
        Box(dialog)->setFocus();
        // Seven characters, typed as seven key presses, that make two notes. The seven undos
        // further down match them.
        QTest::keyClicks(Box(dialog), QStringLiteral("3 8 * 4"));
        QVERIFY(!VoicesShown(dialog));
        QCOMPARE(Summary(dialog), QStringLiteral("Código de teclas, 2 notas y silencios"));
        QCOMPARE(Box(dialog)->placeholderText(), QString());
        QCOMPARE(Voices(dialog)->count(), 0);
        // Ctrl+Z takes the typing back, to the empty box: the hint, no tune.
        for (int i = 0; i < 7; ++i) QTest::keyClick(Box(dialog), Qt::Key_Z, Qt::ControlModifier);
        // Undo works on the box's text and does not bring the MIDI file back: its voices and tune
        // stay gone.
        QCOMPARE(Box(dialog)->toPlainText(), QString());
        QVERIFY(Summary(dialog).startsWith(QStringLiteral("Pegue un tono RTTTL")));
        QVERIFY(!Ok(dialog)->isEnabled());
    }

    // Drums alone give no tune by themselves: the voices are there to choose from.
    void aFileOfDrumsLetsTheUserChooseThem() {
        frmImport& dialog = openDialog();
        dialog.openFile(write(QStringLiteral("batería.mid"), DrumsOnly()));
        QVERIFY(VoicesShown(dialog));
        QCOMPARE(Voices(dialog)->count(), 1);
        // The voice is listed but not selected, so the choice is left to the user and Aceptar
        // stays disabled until it is made.
        QCOMPARE(Voices(dialog)->selectedItems().size(), 0);
        QCOMPARE(Summary(dialog), QStringLiteral("«batería.mid»: El archivo MIDI solo tiene "
                                                 "percusión: se puede elegir una de sus voces"));
        QVERIFY(!Ok(dialog)->isEnabled());
        // Space selects the current row, so a keyboard user can choose the voice even when it is
        // the sole one and the arrows have nowhere to go.
        QTest::keyClick(Voices(dialog), Qt::Key_Space);
        // No track has a name, so the song goes by its file's name without the ending.
        QVERIFY(Summary(dialog).startsWith(QStringLiteral("Archivo MIDI «batería»")));
        QVERIFY(Ok(dialog)->isEnabled());
    }

    // A file that names no song is known by its file's name; without a tempo it plays at the
    // phone's nearest to 120.
    void aNamelessFileIsKnownByItsFileName() {
        frmImport& dialog = openDialog();
        dialog.openFile(write(QStringLiteral("Tono de prueba.midi"), Nameless()));
        QCOMPARE(Summary(dialog),
                 QStringLiteral("Archivo MIDI «Tono de prueba», 125 ppm, 2 notas y silencios"));
        // The name goes into the reading too, not just into the summary, and again without
        // ".midi".
        QCOMPARE(dialog.reading().name, U"Tono de prueba");
    }

    // ---- Text files ----

    void textFilesAreReadAsPastedText_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("box");
        const QString tune = QStringLiteral("Canción:d=4,o=6,b=100:f#,f#,g,a");
        QTest::newRow("UTF-8") << tune.toUtf8() << tune;
        // In Latin-1 the ó is the single byte F3. In UTF-8 that byte must be followed by a
        // continuation byte, and here an n follows, so the text cannot pass for UTF-8.
        QTest::newRow("Latin-1") << tune.toLatin1() << tune;
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF") + tune.toUtf8() << tune;
        // The UTF-16 mark in little-endian order, which decides that the low byte of each
        // character comes first below.
        QByteArray utf16("\xFF\xFE", 2);
        // A zero as the high byte is right because the tune has no character above U+00FF: ó,
        // U+00F3, becomes F3 00. A character beyond that range would need its real high byte.
        for (const QChar c : tune) utf16.append(char(c.unicode() & 0xFF)).append(char(0));
        QTest::newRow("UTF-16 with its mark") << utf16 << tune;
        // Each CR LF must reach the box as one line break, and the breaks inside the tune must not
        // change its four notes. This row is in Latin-1 as well.
        QTest::newRow("over lines ending in CR LF")
            << QByteArray("Canci\xF3n:d=4,o=6,b=100:\r\nf#,f#,\r\ng,a\r\n")
            << QStringLiteral("Canción:d=4,o=6,b=100:\nf#,f#,\ng,a\n");
    }

    void textFilesAreReadAsPastedText() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, box);
        frmImport& dialog = openDialog();
        dialog.openFile(write(QStringLiteral("tono.rtttl"), contents));
        QCOMPARE(Box(dialog)->toPlainText(), box);
        // One summary for all rows: whatever the encoding or the line ends, the same tune has to
        // come out.
        QCOMPARE(Summary(dialog),
                 QStringLiteral("Tono RTTTL «Canción», 100 ppm, 4 notas y silencios"));
        QVERIFY(!VoicesShown(dialog));
        QVERIFY(Ok(dialog)->isEnabled());
    }

    // A text file after a MIDI file: the voices go, and the text is read.
    void aTextFileTakesThePlaceOfAMidiFile() {
        frmImport& dialog = openDialog();
        dialog.openFile(write(QStringLiteral("canción.mid"), TuneAndDrums()));
        dialog.openFile(write(QStringLiteral("teclas.txt"), QByteArray("3 8 * 4 # (5) 9 0")));
        QVERIFY(!VoicesShown(dialog));
        QCOMPARE(Box(dialog)->toPlainText(), QStringLiteral("3 8 * 4 # (5) 9 0"));
        QCOMPARE(Summary(dialog), QStringLiteral("Código de teclas, 4 notas y silencios"));
    }

    // ---- Files that give no tune ----

    void filesThatGiveNoTuneAreSaidAndLeaveTheMelodyBox_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("summary");
        QTest::newRow("missing") << "missing"
                                 << "No se puede abrir «nada.mid»: no existe";
        QTest::newRow("a folder") << "folder"
                                  << "No se puede abrir «carpeta.mid»: es una carpeta";
        QTest::newRow("no permission")
            << "no permission"
            << "No se puede abrir «cerrado.mid»: no hay permiso para leerlo";
        QTest::newRow("a pipe") << "pipe"
                                << "No se puede abrir «tubo.mid»: no es un archivo corriente (es "
                                   "un dispositivo, una tubería o un socket)";
        // This row and the next sit on either side of the limit. One byte over is refused for its
        // size; exactly the limit is still read, and refused for its contents.
        QTest::newRow("over 16 MB")
            << "over 16 MB"
            << "No se puede abrir «enorme.mid»: mide más de 16 MB, más que cualquier melodía";
        QTest::newRow("16 MB of zeros")
            << "16 MB"
            << "«ceros.mid»: El archivo no es de texto ni MIDI: no es una melodía";
        QTest::newRow("binary") << "binary"
                                << "«ruido.mid»: El archivo no es de texto ni MIDI: no es una "
                                   "melodía";
        QTest::newRow("empty") << "empty"
                               << "«vacío.txt»: El archivo está vacío";
        QTest::newRow("a text with no tune") << "no tune"
                                             << "«nota.txt»: El archivo no tiene ninguna melodía";
        QTest::newRow("MIDI without notes") << "no notes"
                                            << "«silencio.mid»: El archivo MIDI no tiene notas";
    }

    // Each row makes its file, then opens it through the main window. The dialog must give the
    // reason and offer no tune, and after Cancelar the window must have the melody and tempo it
    // had before.
    void filesThatGiveNoTuneAreSaidAndLeaveTheMelodyBox() {
        QFETCH(QString, kind);
        QFETCH(QString, summary);
        QString path;
        if (kind == QLatin1String("missing")) {
            path = folder_.filePath(QStringLiteral("nada.mid"));
        } else if (kind == QLatin1String("folder")) {
            path = folder_.filePath(QStringLiteral("carpeta.mid"));
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("no permission")) {
            path = write(QStringLiteral("cerrado.mid"), TuneAndDrums());
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        } else if (kind == QLatin1String("pipe")) {
            path = folder_.filePath(QStringLiteral("tubo.mid"));
            // Opening a pipe for reading normally waits until somebody writes to it, and nobody
            // does here. A test that hangs on this row means the kind of file was not looked at
            // before opening it.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("over 16 MB") || kind == QLatin1String("16 MB")) {
            const bool over = kind == QLatin1String("over 16 MB");
            path = write(over ? QStringLiteral("enorme.mid") : QStringLiteral("ceros.mid"), "");
            QFile file(path);  // a sparse file: nothing is written
            // resize() sets the length without filling the file, and the part never written reads
            // as zeros. That gives the rows on both sides of the limit without writing megabytes
            // to the disk.
            QVERIFY(file.resize(qint64(ringtone::kMaxTuneFileBytes) + (over ? 1 : 0)));
        } else if (kind == QLatin1String("binary")) {
            // The length is given because the zeros in the middle would end a plain C string: 8 +
            // 4 + 4 = 16 bytes.
            path =
                write(QStringLiteral("ruido.mid"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        } else if (kind == QLatin1String("empty")) {
            path = write(QStringLiteral("vacío.txt"), QByteArray());
        } else if (kind == QLatin1String("no tune")) {
            path = write(QStringLiteral("nota.txt"), QByteArray("xyz, xyz. ¿Y? ¡Xyz!"));
        } else {
            // A well-formed file with a track name and an end but no notes, so the failure comes
            // from there being no notes and not from damage.
            path = write(QStringLiteral("silencio.mid"),
                         MidiFileOf(0, kTicks, {Track().Name(0, "Nada").End()}));
        }

        // A melody and a tempo set beforehand, so that any change made by the failed import would
        // show when both are compared at the end.
        SetText(window(), "Text1", QStringLiteral("8c1 8d1"));
        window().setTempo(200);
        // The dialog opens with a tune pasted, which the file's failure takes away.
        QGuiApplication::clipboard()->setText(kRtttl);
        // A failed check inside the lambda leaves the lambda alone and not the test. This is set
        // after the checks, so it tells that all of them were passed.
        bool seen = false;
        DialogAnswer<frmImport> answer([&](frmImport& dialog) {
            QCOMPARE(Summary(dialog), summary);
            QCOMPARE(Control<QLabel>(dialog, "lblSummary")->accessibleName(), summary);
            QCOMPARE(Box(dialog)->toPlainText(), QString());
            QCOMPARE(Notation(dialog), QString());
            QCOMPARE(Remarks(dialog)->count(), 0);
            QVERIFY(!VoicesShown(dialog));
            QVERIFY(!Ok(dialog)->isEnabled());
            QVERIFY(dialog.notation().empty());
            QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 8d1"));
            seen = true;
            Click(dialog, "cmdOK");  // disabled: nothing happens
            QVERIFY(dialog.isVisible());
            // The way out: openImport() below does not return while the dialog is open.
            Click(dialog, "cmdCancel");
        });
        {
            // Lasts to the end of this block, so the permissions hold just while the file is
            // opened; the test's files are already made, and cleanup() runs with the usual rights
            // back.
            const KeepingToPermissions permissions;  // root reads everything otherwise
            window().openImport(path);
        }
        QCOMPARE(answer.answered(), 1);
        QVERIFY(seen);
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 8d1"));
        QCOMPARE(window().tempo(), 200);
    }

    // After a MIDI file, one that cannot be read: no voices, no tune.
    void aFailureAfterAMidiFileShowsNoTune() {
        frmImport& dialog = openDialog();
        dialog.openFile(write(QStringLiteral("canción.mid"), TuneAndDrums()));
        dialog.openFile(folder_.filePath(QStringLiteral("nada.mid")));
        QVERIFY(!VoicesShown(dialog));
        QCOMPARE(Summary(dialog), QStringLiteral("No se puede abrir «nada.mid»: no existe"));
        // The hint that named "canción.mid" has to go along with its voices, or the box would
        // speak of a file that is no longer in use.
        QCOMPARE(Box(dialog)->placeholderText(), QString());
        QCOMPARE(Notation(dialog), QString());
        QVERIFY(!Ok(dialog)->isEnabled());
    }

    // ---- Into the main window ----

    void aMidiFileAcceptedGoesIntoTheMelodyBoxWithItsTempo() {
        const QString path = write(QStringLiteral("canción.mid"), TuneAndDrums());
        SetText(window(), "Text1", QStringLiteral("8c1 8d1"));
        // Different from the file's 100, so that the tempo found after Aceptar can only have come
        // from the file.
        window().setTempo(200);
        DialogAnswer<frmImport> answer([&](frmImport& dialog) {
            QCOMPARE(Summary(dialog), kTuneSummary);
            QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 8d1"));  // not before Aceptar
            Click(dialog, "cmdOK");
        });
        window().openImport(path);
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(TextOf(window(), "Text1"), kTuneNotation);
        QCOMPARE(window().tempo(), 100);
        auto* text1 = Control<QPlainTextEdit>(window(), "Text1");
        // A single undo brings the old melody back whole, so the import replaced the text in one
        // step and not by clearing and then inserting.
        QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);  // one edit
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 8d1"));
    }

    // ---- Drops ----

    void aFileDroppedOnTheMainWindowOpensTheImport_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("the window") << "frmmain";
        QTest::newRow("the melody box") << "Text1";
        QTest::newRow("the key box") << "Text2";
        QTest::newRow("the token list") << "List1";
    }

    void aFileDroppedOnTheMainWindowOpensTheImport() {
        QFETCH(QString, target);
        const QString path = write(QStringLiteral("canción.mid"), TuneAndDrums());
        SetText(window(), "Text1", QStringLiteral("8c1 8d1"));
        SetText(window(), "Text2", QStringLiteral("1 2 "));
        QWidget* on = &window();
        // In a scroll area the viewport covers the contents and is the widget under the mouse, so
        // it is the one that gets a real drop.
        if (target != QLatin1String("frmmain")) {
            on = Control<QAbstractScrollArea>(window(), target)->viewport();
        }
        QStringList voices;
        DialogAnswer<frmImport> answer([&](frmImport& dialog) {
            voices = Rows(Voices(dialog));
            Click(dialog, "cmdOK");
        });
        // The import opens from the event loop after the drop has been handled: had it run within
        // the drop, the answer's Aceptar would already have changed Text1 in the check that
        // follows.
        QVERIFY(DropFile(on, path));
        // No path is written into a box as text.
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 8d1"));
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 2 "));
        QTRY_COMPARE(answer.answered(), 1);
        // Tried again until it holds, because the melody goes in after the dialog has closed,
        // which can be later than the answer is counted.
        QTRY_COMPARE(TextOf(window(), "Text1"), kTuneNotation);
        QCOMPARE(voices.size(), 2);
        QCOMPARE(window().tempo(), 100);
    }

    // A drop that brings no file (a text, a web address) is the boxes' as before.
    void aDropOfTextStillGoesIntoTheBox() {
        SetText(window(), "Text1", QStringLiteral("8c1"));
        QMimeData data;
        // An address, but not of a local file, so the import leaves it alone and the box takes it
        // as text.
        data.setUrls({QUrl(QStringLiteral("https://tonos.example.org/himno.rtttl"))});
        QWidget* viewport = Control<QAbstractScrollArea>(window(), "Text1")->viewport();
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
        // The drop point (2, 2) lies before the first character, so the address goes in front of
        // the "8c1" already there.
        QCOMPARE(TextOf(window(), "Text1"),
                 QStringLiteral("https://tonos.example.org/himno.rtttl8c1"));
        // A file's import opens after the drop has returned, so a moment in the event loop is
        // needed before one can be said not to have opened.
        QTest::qWait(20);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);  // no import opened
    }

    void aFileDroppedOnTheDialogIsOpened_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("the dialog") << "frmImport";
        QTest::newRow("its box") << "txtPasted";
        QTest::newRow("its notation") << "txtNotation";
    }

    // Unlike the main window, the dialog reads the file while it handles the drop, so the results
    // are compared right after it without waiting.
    void aFileDroppedOnTheDialogIsOpened() {
        QFETCH(QString, target);
        QGuiApplication::clipboard()->setText(kRtttl);
        frmImport& dialog = openDialog();
        QWidget* on = &dialog;
        if (target != QLatin1String("frmImport")) {
            on = Control<QAbstractScrollArea>(dialog, target)->viewport();
        }
        QVERIFY(DropFile(on, write(QStringLiteral("canción.mid"), TuneAndDrums())));
        QCOMPARE(Summary(dialog), kTuneSummary);
        QVERIFY(VoicesShown(dialog));
        QCOMPARE(Box(dialog)->toPlainText(), QString());
    }

    // ---- The summary line, as a screen reader reads it ----

    void theSummaryIsReadAsItSays() {
        frmImport& dialog = openDialog();
        auto* summary = Control<QLabel>(dialog, "lblSummary");
        // The interface belongs to Qt, which keeps it for the widget; the test does not delete it.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(summary);
        QVERIFY(read != nullptr);
        QVERIFY(!summary->accessibleDescription().isEmpty());
        // Compares the text shown, the accessible name and the name that assistive tools get
        // through the interface. It is called after each change, because the name does not prove
        // itself up to date by being right once.
        auto check = [&] {
            QVERIFY(!summary->text().isEmpty());
            QCOMPARE(summary->accessibleName(), summary->text());
            QCOMPARE(read->text(QAccessible::Name), summary->text());
        };
        // The checks go through the ways the line changes: the opening hint, typed text, a MIDI
        // file, another of its voices and a file that cannot be opened.
        check();  // the hint
        QTest::keyClicks(Box(dialog), QStringLiteral("3 8"));
        check();
        dialog.openFile(write(QStringLiteral("canción.mid"), TuneAndDrums()));
        check();
        Voices(dialog)->setCurrentRow(1);
        check();
        dialog.openFile(folder_.filePath(QStringLiteral("nada.mid")));
        check();
    }
};

// Provides main() with the QApplication that widgets need and runs the private slots as tests. The
// include after it brings in the meta-object code, which a Q_OBJECT class defined in a .cpp file
// needs there.
QTEST_MAIN(FileImportTest)
#include "file_import_test.moc"
