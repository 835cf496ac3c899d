// The main window's ring-tone commands: "&Importar melodía..." with its dialog answered as a user
// would answer it, and "Copiar como &tono RTTTL".

#include <ui/import/import_dialog.h>
#include <ui/main_window.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "window_test_support.h"

using namespace tecloria;
using namespace tecloria::testing;

namespace {

using ImportAnswer = DialogAnswer<frmImport>;

// With no position given, QTest::mouseClick presses and releases at the centre of the button, so
// the dialog is answered through its real button and not by calling its slot.
void Click(frmImport& dialog, const char* button) {
    QTest::mouseClick(Control<QPushButton>(dialog, button), Qt::LeftButton);
}

}  // namespace

// A fresh window is built for each test function and data row, so tempo, boxes and undo stack
// don't carry over. The clipboard does: a test that depends on it must set or clear it first.
class RingtoneCommandsTest : public MainWindowTestBase {
    Q_OBJECT

private:
    // Looked up by object name on each call, because init() replaces the window and a kept pointer
    // would dangle.
    QPlainTextEdit* text1() { return Control<QPlainTextEdit>(window(), "Text1"); }

    // A melody typed and converted, so that every box and the token list hold something.
    void typeAndConvert(const QString& melody) {
        text1()->setFocus();
        // Key events put the melody on the box's undo stack as typing. The import and cancel tests
        // both press Ctrl+Z afterwards and rely on that.
        QTest::keyClicks(text1(), melody);
        Item(window(), QStringLiteral("mnutoolsconvert"))->trigger();
    }

private slots:
    void init() {
        window_ = ShowWindow(launcher_);
        // A failure here makes QTest skip the test function, so the tests can use window() without
        // checking it.
        QVERIFY(window_ != nullptr);
    }

    void cleanup() { window_.reset(); }

    // ---- Import ----

    void importWritesTheNotationAsOneEditWithTheTempo_data() {
        // In the expected notation RTTTL octave 6 is written 2 and the sharp goes before the
        // letter: "f#" under d=4,o=6 becomes "4#f2".
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("notation");
        QTest::addColumn<int>("tempo");
        // At the best transposition: 14 semitones down needs neither the octave key nor sharps.
        // Both fit the phone as written: they come in in their own key.
        QTest::newRow("RTTTL") << "Himno:d=4,o=6,b=100:f#,f#,g,a"
                               << "4#f2 4#f2 4g2 4a2" << 100;
        // The dotted eighth rest "p." lasts 3/16, so it comes in as two rests, "8-" and "16-". The
        // tempo 140 goes to 125, which is 15 away, while 160 is 20 away.
        QTest::newRow("RTTTL at a tempo the phone lacks") << "t:d=8,o=5,b=140:c,p."
                                                          << "8c1 8- 16-" << 125;
        // A key code has no tempo: the one chosen before stays.
        QTest::newRow("key code") << "3 8 * 4 # (5) 9 0"
                                  << "8e2 8#f2 4.g2 4-" << 200;
    }

    void importWritesTheNotationAsOneEditWithTheTempo() {
        QFETCH(QString, pasted);
        QFETCH(QString, notation);
        QFETCH(int, tempo);
        typeAndConvert(QStringLiteral("8c1 8d1"));
        // None of the RTTTL rows expects 200, so a tempo left alone (the key code row) can be told
        // from one that was replaced.
        window().setTempo(200);
        const QString keys = TextOf(window(), "Text2");
        QGuiApplication::clipboard()->setText(pasted);

        // Must exist before the command is triggered, since the dialog is answered while trigger()
        // is still running. The answer only clicks cmdOK, so the dialog itself has to pick up the
        // clipboard text.
        ImportAnswer answer([](frmImport& dialog) { Click(dialog, "cmdOK"); });
        Item(window(), QStringLiteral("mnufileimport"))->trigger();
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(TextOf(window(), "Text1"), notation);
        QCOMPARE(window().tempo(), tempo);
        // The keys and the tokens of the imported tune, exactly as Convertir gives them.
        const QString imported = TextOf(window(), "Text2");
        const QStringList tokens = TokensOf(window());
        QVERIFY(imported != keys);
        QCOMPARE(tokens, notation.split(QLatin1Char(' ')));
        // Converting again must change nothing, which shows that the import already left text,
        // keys and tokens in step.
        Item(window(), QStringLiteral("mnutoolsconvert"))->trigger();
        QCOMPARE(TextOf(window(), "Text1"), notation);
        QCOMPARE(TextOf(window(), "Text2"), imported);
        QCOMPARE(TokensOf(window()), tokens);

        // A single undo has to jump from the whole imported tune to the whole typed one. The
        // conversion just before must therefore not leave a text change of its own on the stack.
        QTest::keyClick(text1(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 8d1"));
        QTest::keyClick(text1(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(TextOf(window(), "Text1"), notation);
    }

    void importedMelodyConverts() {
        // The dialog starts from the clipboard, so text left by an earlier row would mix with what
        // is typed below.
        QGuiApplication::clipboard()->clear();
        ImportAnswer answer([](frmImport& dialog) {
            auto* box = Control<QPlainTextEdit>(dialog, "txtPasted");
            QTest::keyClicks(box, QStringLiteral("Alto:d=8,o=7,b=200:c,e,g,c8"));
            Click(dialog, "cmdOK");
        });
        Item(window(), QStringLiteral("mnufileimport"))->trigger();
        // Its last note above the phone: taken an octave down, in its own key, with its keys.
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c2 8e2 8g2 8c3"));
        // Here 8 shortens the first note from a quarter to an eighth and * raises it to octave 2;
        // e and g keep both. The second * takes the last c up to octave 3.
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 8 * 3 5 1 * "));
        Item(window(), QStringLiteral("mnutoolsconvert"))->trigger();
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 8 * 3 5 1 * "));
    }

    // A tune of many lines: after Aceptar both boxes show their first line, and after Convertir
    // the key box does, while the melody box stays where the user was.
    void importedAndConvertedBoxesShowTheirFirstLine() {
        QStringList notes;
        // The count only has to be large enough to overflow both boxes.
        for (int i = 0; i < 600; ++i) notes << QStringLiteral("8c1");
        QGuiApplication::clipboard()->setText(notes.join(QLatin1Char(' ')));
        ImportAnswer answer([](frmImport& dialog) { Click(dialog, "cmdOK"); });
        Item(window(), QStringLiteral("mnufileimport"))->trigger();
        QCOMPARE(answer.answered(), 1);
        auto* keys = Control<QPlainTextEdit>(window(), "Text2");
        for (QPlainTextEdit* box : {text1(), keys}) {
            QVERIFY(box->verticalScrollBar()->maximum() > 0);  // more than the box shows
            QCOMPARE(box->verticalScrollBar()->value(), 0);
            QCOMPARE(box->textCursor().position(), 0);
        }
        text1()->moveCursor(QTextCursor::End);
        const int where = text1()->verticalScrollBar()->value();
        // Checks that the view really moved. At 0 the last comparison could not tell a kept
        // position from a jump to the top.
        QVERIFY(where > 0);
        Item(window(), QStringLiteral("mnutoolsconvert"))->trigger();
        QCOMPARE(keys->verticalScrollBar()->value(), 0);
        QCOMPARE(text1()->verticalScrollBar()->value(), where);
    }

    void cancelAndEscapeChangeNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancelar") << "cmdCancel";
        QTest::newRow("Escape") << "Escape";
    }

    void cancelAndEscapeChangeNothing() {
        QFETCH(QString, how);
        typeAndConvert(QStringLiteral("8c1 8d1"));
        window().setTempo(50);
        // A valid tune with another tempo (100, not 50): if cancelling imported it after all,
        // text, keys and tempo would all differ.
        QGuiApplication::clipboard()->setText(QStringLiteral("Himno:d=4,o=6,b=100:f#,f#,g,a"));
        const QString keys = TextOf(window(), "Text2");

        ImportAnswer answer([how](frmImport& dialog) {
            if (how == QLatin1String("Escape")) {
                // Escape is sent to the text box inside the dialog, so it has to get past that box
                // to close the dialog.
                QTest::keyClick(Control<QPlainTextEdit>(dialog, "txtPasted"), Qt::Key_Escape);
            } else {
                Click(dialog, "cmdCancel");
            }
        });
        Item(window(), QStringLiteral("mnufileimport"))->trigger();
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 8d1"));
        QCOMPARE(TextOf(window(), "Text2"), keys);
        QCOMPARE(window().tempo(), 50);
        // Nothing was written: undo takes back the typing itself.
        QTest::keyClick(text1(), Qt::Key_Z, Qt::ControlModifier);
        // Had the import added a step, this undo would have removed only that step and left "8c1
        // 8d1" standing.
        QVERIFY(TextOf(window(), "Text1") != QStringLiteral("8c1 8d1"));
    }

    // ---- Copy as RTTTL ----

    void copyAsRtttlConvertsAndPutsTheMelodyOnTheClipboard_data() {
        QTest::addColumn<QString>("melody");
        QTest::addColumn<int>("tempo");
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("rtttl");
        // Keys traced: 3 is e, 8 makes it an eighth, * lifts it to octave 2; 4 # is f sharp; the
        // held (5) is a dotted g and 9 doubles it to a quarter; 0 is a rest, which 8 8 cuts to an
        // eighth, then a sixteenth. In the tone only lengths other than d=8 are written out.
        QTest::newRow("every shape") << "8e2 8#f2  4.g2 16-" << 125 << "8e2 8#f2 4.g2 16-"
                                     << "3 8 * 4 # (5) 9 0 8 8 "
                                     << "Tecloria:d=8,o=6,b=125:e,f#,4g.,16p";
        // The space and line break together become one space. The keys start at a quarter in
        // octave 1, so both c's need just 1, and 9 doubles the g to a half.
        QTest::newRow("slow, over two lines") << "4c1 \n4c1 2g1" << 40 << "4c1 4c1 2g1"
                                              << "1 1 5 9 "
                                              << "Tecloria:d=4,o=5,b=40:c,c,2g";
        // The phone has no e sharp: it plays the plain e, and that is what the tone says.
        QTest::newRow("e sharp") << "4#e1" << 250 << "4#e1"
                                 << "3 # "
                                 << "Tecloria:d=4,o=5,b=250:e";
        // An empty melody is no error: the tone keeps its name, d=4, o=6 and the window's tempo,
        // with no notes after the last colon.
        QTest::newRow("empty") << "" << 63 << ""
                               << ""
                               << "Tecloria:d=4,o=6,b=63:";
    }

    void copyAsRtttlConvertsAndPutsTheMelodyOnTheClipboard() {
        QFETCH(QString, melody);
        QFETCH(int, tempo);
        QFETCH(QString, normalised);
        QFETCH(QString, keys);
        QFETCH(QString, rtttl);
        SetText(window(), "Text1", melody);
        window().setTempo(tempo);
        // A marker text, so that a tone left by the previous row cannot pass for a new copy.
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        ModalWatcher watcher;
        // No Convertir comes before this: the command itself has to tidy the melody and fill the
        // key box.
        Item(window(), QStringLiteral("mnueditcopyrtttl"))->trigger();
        QCOMPARE(watcher.messages().size(), 0);
        QCOMPARE(TextOf(window(), "Text1"), normalised);
        QCOMPARE(TextOf(window(), "Text2"), keys);
        QCOMPARE(QGuiApplication::clipboard()->text(), rtttl);
    }

    void copyAsRtttlOfABadMelodyShowsTheMessageAndLeavesTheClipboard() {
        SetText(window(), "Text1", QStringLiteral("8c1  8h1"));
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        // Runs while the message is open. At that moment the key box still holds the keys of
        // "8c1", the part before the bad note; once the message is closed it must be empty, as
        // checked below.
        ModalWatcher watcher(
            [this](QWidget*) { QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 8 ")); });
        Item(window(), QStringLiteral("mnueditcopyrtttl"))->trigger();
        QCOMPARE(watcher.messages().size(), 1);
        QCOMPARE(watcher.messages().front().text, kRecognitionMessage);
        QCOMPARE(watcher.messages().front().title, window().windowTitle());
        // The double space is gone even though conversion failed, so the tidied text is written
        // before the bad note stops it.
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 8h1"));
        QCOMPARE(TextOf(window(), "Text2"), QString());
        // The unrecognised token is left selected for the user to correct.
        QCOMPARE(text1()->textCursor().selectedText(), QStringLiteral("8h1"));
        QCOMPARE(TokensOf(window()), (QStringList{"8c1", "8h1"}));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));
    }

    // ---- Tempo ----

    void tempoIsTheNearestOfThePhones_data() {
        QTest::addColumn<int>("bpm");
        QTest::addColumn<int>("tempo");
        QTest::newRow("one of them") << 160 << 160;
        QTest::newRow("between") << 140 << 125;
        QTest::newRow("beyond") << 900 << 250;
    }

    void tempoIsTheNearestOfThePhones() {
        QFETCH(int, bpm);
        QFETCH(int, tempo);
        // A new window starts at 125, the same value the "between" row expects, so that row alone
        // could not show that setTempo() did anything.
        QCOMPARE(window().tempo(), 125);
        window().setTempo(bpm);
        QCOMPARE(window().tempo(), tempo);
    }
};

// Q_OBJECT is used in this .cpp, so the moc output has to be included below, after the class is
// complete.
QTEST_MAIN(RingtoneCommandsTest)
#include "ringtone_commands_test.moc"
