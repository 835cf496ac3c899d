// Cut, copy and paste on the text box the user was last working in, and the focus tracking
// behind it, driven through the menus the way a user drives them: with the mouse, with Alt and
// an access key, and (under a real X server) with real input events from xdotool.

#include <ui/main_window.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextCursor>
#include <memory>

#include "window_test_support.h"

using namespace tecloria;
using namespace tecloria::testing;

namespace {

// The two boxes as each test starts, and the part of each that a test selects.
const QString kMelody = QStringLiteral("8c1 8d1 8e1");
const QString kKeys = QStringLiteral("1 8 2 3 ");
// Index 4 works for both boxes: in "8c1 8d1 8e1" it is the start of "8d1", and in "1 8 2 3 " it is
// the "2". Changing either text means checking this index and the two lengths below again.
constexpr int kSelectionStart = 4;
constexpr int kMelodySelectionLength = 3;  // "8d1"
constexpr int kKeysSelectionLength = 2;    // "2 "

// The trailing space shows in the expected texts: pasted at the caret it separates the tokens
// ("8c1 4.#f2 8d1 8e1"), while pasted over "8d1" it adds to the space already there and leaves
// two.
const QString kClipboardText = QStringLiteral("4.#f2 ");

QClipboard* Clipboard() { return QGuiApplication::clipboard(); }
QString ClipboardText() { return Clipboard()->text(QClipboard::Clipboard); }

// A null text empties the clipboard, whereas an empty but non-null one is set as text. The data
// rows rely on null to mean a clipboard without text.
void SetClipboard(const QString& text) {
    if (text.isNull()) {
        Clipboard()->clear(QClipboard::Clipboard);
    } else {
        Clipboard()->setText(text, QClipboard::Clipboard);
    }
}

bool OnRealXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Runs xdotool against the test's X server: real key presses and pointer clicks.
bool Xdotool(const QStringList& arguments) {
    // execute() blocks until xdotool ends and gives a negative value if it can't be started or
    // crashes, so both cases count as failure, as does a non-zero exit code.
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// xdotool works in screen coordinates, hence the mapping. The && stops before the click if the
// pointer move failed, and the comma expression keeps the event loop running for 50 ms between
// move and click so that the window can take in the new pointer position.
bool XdotoolClick(const QWidget* widget, QPoint at) {
    const QPoint global = widget->mapToGlobal(at);
    return Xdotool({QStringLiteral("mousemove"), QString::number(global.x()),
                    QString::number(global.y())}) &&
           (QTest::qWait(50), Xdotool({QStringLiteral("click"), QStringLiteral("1")}));
}

}  // namespace

// Each test starts from a fresh window with known texts and clipboard, places selections with
// select(), then moves the focus with focusOn(), and finally triggers a command either directly
// through run() or by opening the menu. selFocus() is compared with Qt's own focus widget along
// the way.
class EditCommandsTest : public QObject {
    Q_OBJECT

private:
    // Declared before window_, which is constructed with it, so that it is destroyed after the
    // window.
    RecordingLauncher launcher_;
    std::unique_ptr<frmmain> window_;

    frmmain& window() { return *window_; }
    // Any number other than 1 gives the key box, so 0, which stands for the token list, has to be
    // handled before calling this.
    QPlainTextEdit* box(int which) {
        return Control<QPlainTextEdit>(window(), which == 1 ? "Text1" : "Text2");
    }
    QListView* list() { return Control<QListView>(window(), "List1"); }
    // Triggers the action itself without opening a menu, so the command runs with the focus where
    // the test put it. The menu's own effect on the focus is covered by the tests that open it.
    void run(const QString& command) { Item(window(), command)->trigger(); }

    // Puts the focus where SelFocus should say `which` (0: the token list), as a click would.
    bool focusOn(int which) {
        QWidget* target = which == 0 ? static_cast<QWidget*>(list()) : box(which);
        target->setFocus(Qt::MouseFocusReason);
        // The focus change is waited for because it depends on the window being active. The result
        // is false if the widget doesn't get the focus in time, or if it does but selFocus()
        // disagrees, so callers wrap this in QVERIFY.
        return QTest::qWaitFor([&] { return QApplication::focusWidget() == target; }) &&
               window().selFocus() == which;
    }

    // Sets the caret or selection without touching the focus, so it can prepare a box that the
    // command is meant to leave alone.
    void select(int which, bool withSelection) {
        QPlainTextEdit* text = box(which);
        QTextCursor cursor = text->textCursor();
        // Moves caret and anchor together, which drops any earlier selection. KeepAnchor below
        // then moves the caret alone, selecting 4 to 7 ("8d1") in the melody box or 4 to 6 ("2 ")
        // in the key box.
        cursor.setPosition(kSelectionStart);
        if (withSelection) {
            cursor.setPosition(
                kSelectionStart + (which == 1 ? kMelodySelectionLength : kKeysSelectionLength),
                QTextCursor::KeepAnchor);
        }
        // textCursor() returned a copy, so the box shows the change once the cursor is handed
        // back.
        text->setTextCursor(cursor);
    }

    // Widens the window until the token list beyond its right edge shows.
    bool widenToShowTheList() {
        window().resize(window().width() + 300, window().height());
        // visibleRegion() is empty while the list lies outside the window's area. The wait lets
        // the resize be processed, since a click meant for the list needs it on screen.
        return QTest::qWaitFor([&] { return !list()->visibleRegion().isEmpty(); });
    }

    // A click into the shown token list takes the focus from the box: SelFocus is 0, and Copy
    // shows the message and leaves the clipboard as it was. The last step of a test.
    void clickIntoTheListThenCopyShowsTheMessage() {
        // A scroll area gets its mouse events through its viewport, so the click goes there,
        // although the widget that ends up with the focus is the list itself.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(QApplication::focusWidget(), list());
        QCOMPARE(window().selFocus(), 0);
        // Has to exist before the command runs, so that a message shown during run() is recorded.
        ModalWatcher watcher;
        run(QStringLiteral("mnueditcopy"));
        QCOMPARE(watcher.messages().size(), 1);
        // Holds if the test has left the clipboard as init() filled it, so a test that copies or
        // cuts first can't end with this helper.
        QCOMPARE(ClipboardText(), kClipboardText);
    }

private slots:
    // QTest calls this before each test function and again before each data row, so rows don't
    // inherit text, selection or focus from one another.
    void init() {
        window_ = std::make_unique<frmmain>(launcher_);
        window_->show();
        window_->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and the focus checks in
        // the tests would have nothing to compare.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        SetText(window(), "Text1", kMelody);
        SetText(window(), "Text2", kKeys);
        // The clipboard belongs to the application and not to the window, so a new window alone
        // would leave the previous test's content in it.
        SetClipboard(kClipboardText);
    }

    // Destroys the window before the next init(). Otherwise make_unique would build the new window
    // while the old one still existed, and two would be alive at once.
    void cleanup() { window_.reset(); }

    // ---- The commands ----

    void commands_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("focus");  // SelFocus: 1 the melody box, 2 the key box, 0 neither
        QTest::addColumn<bool>("withSelection");
        QTest::addColumn<QString>("clipboardBefore");  // null: the clipboard holds no text
        QTest::addColumn<QString>("melodyAfter");
        QTest::addColumn<QString>("keysAfter");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::addColumn<bool>("message");

        // The melody box holds "8c1 8d1 8e1" with "8d1" selected (or the caret before it), the
        // key box "1 8 2 3 " with "2 " selected (or the caret before it).
        const QString clip = kClipboardText;
        // Null and not merely empty: SetClipboard() clears the clipboard for it, and the row names
        // below test isNull(). The "" in the rows is a non-null empty text.
        const QString none;  // no text on the clipboard
        struct Row {
            const char* name;
            const char* command;
            int focus;
            bool withSelection;
            QString clipboardBefore;
            QString melodyAfter;
            QString keysAfter;
            QString clipboardAfter;
        };
        // Three commands, two boxes, selection or caret, and clipboard with or without text make
        // 24 rows. Pasting over "8d1" joins "8c1 ", "4.#f2 " and " 8e1" into a text with two
        // spaces; in the key box the selection includes its space, so "1 8 4.#f2 3 " has one. Cut
        // and copy with just a caret leave the clipboard text empty, and a paste without clipboard
        // text deletes the selection.
        const Row rows[] = {
            {"cut, melody box, selection", "mnueditcut", 1, true, clip, "8c1  8e1", kKeys, "8d1"},
            {"cut, melody box, selection, empty clipboard", "mnueditcut", 1, true, none, "8c1  8e1",
             kKeys, "8d1"},
            {"cut, melody box, caret only", "mnueditcut", 1, false, clip, kMelody, kKeys, ""},
            {"cut, melody box, caret only, empty clipboard", "mnueditcut", 1, false, none, kMelody,
             kKeys, ""},
            {"cut, key box, selection", "mnueditcut", 2, true, clip, kMelody, "1 8 3 ", "2 "},
            {"cut, key box, selection, empty clipboard", "mnueditcut", 2, true, none, kMelody,
             "1 8 3 ", "2 "},
            {"cut, key box, caret only", "mnueditcut", 2, false, clip, kMelody, kKeys, ""},
            {"cut, key box, caret only, empty clipboard", "mnueditcut", 2, false, none, kMelody,
             kKeys, ""},

            {"copy, melody box, selection", "mnueditcopy", 1, true, clip, kMelody, kKeys, "8d1"},
            {"copy, melody box, selection, empty clipboard", "mnueditcopy", 1, true, none, kMelody,
             kKeys, "8d1"},
            {"copy, melody box, caret only", "mnueditcopy", 1, false, clip, kMelody, kKeys, ""},
            {"copy, melody box, caret only, empty clipboard", "mnueditcopy", 1, false, none,
             kMelody, kKeys, ""},
            {"copy, key box, selection", "mnueditcopy", 2, true, clip, kMelody, kKeys, "2 "},
            {"copy, key box, selection, empty clipboard", "mnueditcopy", 2, true, none, kMelody,
             kKeys, "2 "},
            {"copy, key box, caret only", "mnueditcopy", 2, false, clip, kMelody, kKeys, ""},
            {"copy, key box, caret only, empty clipboard", "mnueditcopy", 2, false, none, kMelody,
             kKeys, ""},

            {"paste, melody box, selection", "mnueditpaste", 1, true, clip, "8c1 4.#f2  8e1", kKeys,
             clip},
            {"paste, melody box, selection, empty clipboard", "mnueditpaste", 1, true, none,
             "8c1  8e1", kKeys, none},
            {"paste, melody box, caret only", "mnueditpaste", 1, false, clip, "8c1 4.#f2 8d1 8e1",
             kKeys, clip},
            {"paste, melody box, caret only, empty clipboard", "mnueditpaste", 1, false, none,
             kMelody, kKeys, none},
            {"paste, key box, selection", "mnueditpaste", 2, true, clip, kMelody, "1 8 4.#f2 3 ",
             clip},
            {"paste, key box, selection, empty clipboard", "mnueditpaste", 2, true, none, kMelody,
             "1 8 3 ", none},
            {"paste, key box, caret only", "mnueditpaste", 2, false, clip, kMelody,
             "1 8 4.#f2 2 3 ", clip},
            {"paste, key box, caret only, empty clipboard", "mnueditpaste", 2, false, none, kMelody,
             kKeys, none},
        };
        for (const Row& row : rows) {
            // The values must follow the order of the addColumn() calls above. The last one,
            // false, says that no message is expected when a box has the focus.
            QTest::newRow(row.name) << QString::fromLatin1(row.command) << row.focus
                                    << row.withSelection << row.clipboardBefore << row.melodyAfter
                                    << row.keysAfter << row.clipboardAfter << false;
        }
        // With neither box focused every command shows the message and changes nothing, whatever
        // the boxes' selections and the clipboard hold.
        for (const char* command : {"mnueditcut", "mnueditcopy", "mnueditpaste"}) {
            // Adds 12 rows, three commands by two selection states by two clipboard states. The
            // same clipboard value serves as before and after, since nothing may change.
            for (const bool withSelection : {true, false}) {
                for (const QString& clipboard : {clip, none}) {
                    QTest::addRow("%s, no box, %s, %s", command,
                                  withSelection ? "selection" : "caret only",
                                  clipboard.isNull() ? "empty clipboard" : "clipboard text")
                        << QString::fromLatin1(command) << 0 << withSelection << clipboard
                        << kMelody << kKeys << clipboard << true;
                }
            }
        }
    }

    void commands() {
        QFETCH(QString, command);
        QFETCH(int, focus);
        QFETCH(bool, withSelection);
        QFETCH(QString, clipboardBefore);
        QFETCH(QString, melodyAfter);
        QFETCH(QString, keysAfter);
        QFETCH(QString, clipboardAfter);
        QFETCH(bool, message);

        // Both boxes are prepared, not just the focused one, so a command that acted on the wrong
        // box would change a text that the row expects to stay as it was.
        select(1, withSelection);
        select(2, withSelection);
        // Replaces the text init() put there, and has to come before the command, whose effect on
        // the clipboard is compared below.
        SetClipboard(clipboardBefore);
        QVERIFY(focusOn(focus));

        ModalWatcher watcher;
        run(command);

        QCOMPARE(TextOf(window(), "Text1"), melodyAfter);
        QCOMPARE(TextOf(window(), "Text2"), keysAfter);
        // QString treats null and empty as equal, so a cleared clipboard and one holding an empty
        // text both match here.
        QCOMPARE(ClipboardText(), clipboardAfter.isNull() ? QString() : clipboardAfter);
        QCOMPARE(watcher.messages().size(), message ? 1 : 0);
        if (message) {
            // first() is valid at this point because the count was just compared with 1, and a
            // failing QCOMPARE leaves the function.
            const SeenMessage& seen = watcher.messages().first();
            QCOMPARE(seen.text, kNoSelectionMessage);
            QCOMPARE(seen.title, window().windowTitle());
            QCOMPARE(seen.icon, QMessageBox::Critical);
            QVERIFY(seen.onlyOk);
        }
    }

    void pasteOfAClipboardWithoutTextDeletesTheSelection() {
        // An image gives the clipboard content but no text, unlike the cleared clipboard in the
        // rows above. The paste then replaces "8d1" with nothing, leaving the spaces on both sides
        // of it.
        Clipboard()->setImage(QImage(4, 4, QImage::Format_ARGB32), QClipboard::Clipboard);
        QVERIFY(ClipboardText().isEmpty());
        select(1, true);
        QVERIFY(focusOn(1));
        run(QStringLiteral("mnueditpaste"));
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1  8e1"));
    }

    void cutAndPasteUndoWithCtrlZ_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("focus");
        QTest::newRow("cut in the melody box") << "mnueditcut" << 1;
        QTest::newRow("cut in the key box") << "mnueditcut" << 2;
        QTest::newRow("paste in the melody box") << "mnueditpaste" << 1;
        QTest::newRow("paste in the key box") << "mnueditpaste" << 2;
    }

    // One Ctrl+Z has to bring back the whole text. A paste over a selection both removes and
    // inserts, so this also checks that the two form a single undo step; Ctrl+Shift+Z must then
    // redo it in one go.
    void cutAndPasteUndoWithCtrlZ() {
        QFETCH(QString, command);
        QFETCH(int, focus);
        QPlainTextEdit* text = box(focus);
        const QString before = text->toPlainText();
        select(focus, true);
        QVERIFY(focusOn(focus));
        run(command);
        const QString after = text->toPlainText();
        // Keeps the undo check meaningful: if the command had changed nothing, the comparison
        // after Ctrl+Z would pass without any undo.
        QVERIFY(after != before);
        QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text->toPlainText(), before);
        QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text->toPlainText(), after);
    }

    void rightAfterStartTheCommandsShowTheMessage_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("cut") << "mnueditcut";
        QTest::newRow("copy") << "mnueditcopy";
        QTest::newRow("paste") << "mnueditpaste";
    }

    void rightAfterStartTheCommandsShowTheMessage() {
        QFETCH(QString, command);
        // Deliberately no focusOn() before this, as the test is about where the focus lies once
        // the window has opened: on the token list, even though the list is outside the visible
        // part.
        QCOMPARE(QApplication::focusWidget(), list());
        QCOMPARE(window().selFocus(), 0);
        ModalWatcher watcher;
        run(command);
        QCOMPARE(watcher.messages().size(), 1);
        QCOMPARE(watcher.messages().first().text, kNoSelectionMessage);
        QCOMPARE(TextOf(window(), "Text1"), kMelody);
        QCOMPARE(TextOf(window(), "Text2"), kKeys);
        QCOMPARE(ClipboardText(), kClipboardText);
    }

    // ---- Focus tracking ----

    void focusEventsSetSelFocus() {
        QVERIFY(widenToShowTheList());
        QCOMPARE(window().selFocus(), 0);

        QTest::mouseClick(box(1)->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(window().selFocus(), 1);
        // Tab has to move on to the next control instead of inserting a tab character into the
        // melody.
        QTest::keyClick(box(1), Qt::Key_Tab);  // the focus passes on to the key box
        QTRY_COMPARE(QApplication::focusWidget(), box(2));
        QCOMPARE(window().selFocus(), 2);
        QTest::keyClick(box(2), Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), box(1));
        QCOMPARE(window().selFocus(), 1);

        // Clicking into the widened window's token list: the commands show the message again.
        clickIntoTheListThenCopyShowsTheMessage();
    }

    // Alt hands the focus to the menu bar without the box losing it; a click from there into
    // the token list does take it from the box, and the commands show the message again.
    void altThenClickIntoTheListLeavesTheBox() {
        QVERIFY(widenToShowTheList());
        QVERIFY(focusOn(1));
        // A lone Alt press and release, with no other key between them, is what moves the focus to
        // the menu bar. The release carries AltModifier because Alt is still held at that moment.
        QTest::keyPress(box(1), Qt::Key_Alt);
        QTest::keyRelease(box(1), Qt::Key_Alt, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), window().menuBar());
        QCOMPARE(window().selFocus(), 1);

        clickIntoTheListThenCopyShowsTheMessage();
    }

    // The convert rows open a message box and the about row a dialog, which the watcher counts
    // separately.
    void aBoxTakingTheFocusCountsAndTheBoxRegainsIt_data() {
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("command");
        QTest::newRow("message box over the melody box") << 1 << "mnutoolsconvert";
        QTest::newRow("message box over the key box") << 2 << "mnutoolsconvert";
        QTest::newRow("about box over the melody box") << 1 << "mnuhelpabout";
    }

    void aBoxTakingTheFocusCountsAndTheBoxRegainsIt() {
        QFETCH(int, focus);
        QFETCH(QString, command);
        SetText(window(), "Text1", QStringLiteral("8h1"));  // Convert fails with its message
        QVERIFY(focusOn(focus));
        // -1 is no value of SelFocus, so if the callback doesn't get as far as reading it, the
        // comparison with 0 below fails instead of passing by chance.
        int whileShown = -1;
        ModalWatcher watcher([&](QWidget* shown) {
            // The focus leaves the text box when the new window becomes active, so selFocus() is
            // read after that. On a timeout the macro returns from the callback, and whileShown
            // stays -1.
            QTRY_VERIFY(shown->isActiveWindow());
            whileShown = window().selFocus();
        });
        run(command);
        // The sum is 1 whichever of the two kinds the command opened, so one check serves both
        // commands.
        QCOMPARE(watcher.messages().size() + watcher.dialogs(), 1);
        QCOMPARE(whileShown, 0);
        // Giving the focus back to the window once the box has gone is the window manager's
        // part; the test server has none, so the test does it.
        if (!QTest::qWaitFor([&] { return window().isActiveWindow(); }, 200)) {
            window().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window()));
        }
        QTRY_COMPARE(QApplication::focusWidget(), box(focus));
        QCOMPARE(window().selFocus(), focus);
    }

    void multiLinePasteKeepsItsLineBreaksUntilConvert() {
        SetText(window(), "Text1", QString());
        // Mixes both kinds of line ending, and has a space before the first break but none before
        // the second. The paste turns "\r\n" into "\n", and the spacing decides what Convert makes
        // of the lines.
        SetClipboard(QStringLiteral("8c1 \n8d1\r\n8e1"));
        QVERIFY(focusOn(1));
        run(QStringLiteral("mnueditpaste"));
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 \n8d1\n8e1"));
        QCOMPARE(box(1)->blockCount(), 3);
        run(QStringLiteral("mnueditcopy"));  // other commands leave the lines alone
        QCOMPARE(box(1)->blockCount(), 3);

        run(QStringLiteral("mnutoolsconvert"));
        // Convert drops the line breaks without putting a space in their place: "8c1 " and "8d1"
        // stay apart, while "8d1" and "8e1" run together as "8d18e1". The key box then holds just
        // "1 8 ", the keys of "8c1".
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 8d18e1"));
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 8 "));
    }

    void copyOfLinesGivesTheClipboardLineFeeds() {
        SetText(window(), "Text1", QStringLiteral("8c1\n8d1"));
        box(1)->selectAll();
        QVERIFY(focusOn(1));
        run(QStringLiteral("mnueditcopy"));
        // Qt's text cursor separates selected lines with U+2029, so a copy taken straight from
        // selectedText() would not match the line feeds expected here.
        QCOMPARE(ClipboardText(), QStringLiteral("8c1\n8d1"));
    }

    void cutKeysAreWrittenAgainByTheNextConvert() {
        SetText(window(), "Text1", QStringLiteral("8c1 8d1"));
        run(QStringLiteral("mnutoolsconvert"));
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 8 2 "));
        box(2)->selectAll();
        QVERIFY(focusOn(2));
        run(QStringLiteral("mnueditcut"));
        QCOMPARE(TextOf(window(), "Text2"), QString());
        // The melody was not touched by the cut, so converting it again gives the same keys, "1 8
        // 2 ", in a box that was empty.
        run(QStringLiteral("mnutoolsconvert"));
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 8 2 "));
    }

    // ---- Through the menus, as a user opens them ----

    void menuCommandActsOnTheBoxTheUserWasIn_data() {
        QTest::addColumn<bool>("realInput");  // xdotool on the X server, or Qt's test events
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("textAfter");  // the focused box's text after the command
        QTest::addColumn<QString>("clipboardAfter");
        // Each way of opening the menu is paired with its own command, so the expected text shows
        // a cut for the mouse, no change for Alt+E, and a paste for the lone Alt. The six rows run
        // once with Qt's events and once with xdotool.
        const struct {
            const char* way;
            int focus;
            const char* textAfter;
            const char* clipboardAfter;
        } rows[] = {
            {"mouse", 1, "8c1  8e1", "8d1"},
            {"mouse", 2, "1 8 3 ", "2 "},
            {"Alt+E", 1, "8c1 8d1 8e1", "8d1"},
            {"Alt+E", 2, "1 8 2 3 ", "2 "},
            {"Alt, then E", 1, "8c1 4.#f2  8e1", "4.#f2 "},
            {"Alt, then E", 2, "1 8 4.#f2 3 ", "4.#f2 "},
        };
        for (const bool realInput : {false, true}) {
            for (const auto& row : rows) {
                QTest::addRow("%s, %s, box %d", realInput ? "xdotool" : "Qt events", row.way,
                              row.focus)
                    << realInput << QString::fromLatin1(row.way) << row.focus
                    << QString::fromLatin1(row.textAfter)
                    << QString::fromLatin1(row.clipboardAfter);
            }
        }
    }

    // The mouse cuts, Alt+E then O copies, a lone Alt then E then P pastes.
    void menuCommandActsOnTheBoxTheUserWasIn() {
        QFETCH(bool, realInput);
        QFETCH(QString, way);
        QFETCH(int, focus);
        QFETCH(QString, textAfter);
        QFETCH(QString, clipboardAfter);
        // Without an X server the real-input rows are skipped, but with one a missing xdotool
        // makes them fail, so they can't drop out unnoticed there.
        if (realInput && !OnRealXServer()) QSKIP("real input events need the X server (xcb)");
        if (realInput) {
            QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                     "xdotool is not installed");
        }

        QPlainTextEdit* text = box(focus);
        // 3 - focus swaps the boxes: 1 gives 2 and 2 gives 1. It relies on focus not being 0,
        // which holds for the rows above.
        QPlainTextEdit* other = box(3 - focus);
        const QString otherOriginal = other->toPlainText();
        select(focus, true);
        // A click into the box, as the user puts the caret there, keeps the selection made above.
        QVERIFY(focusOn(focus));

        QMenuBar* bar = window().menuBar();
        QAction* edit = Item(window(), QStringLiteral("mnuedit"));
        QMenu* menu = edit->menu();
        int whileOpen = -1;
        ModalWatcher watcher;

        // Returns false if a step fails, but true doesn't mean that the menu is open yet: real
        // input reaches the application later, so the caller waits for the menu to show.
        auto openMenu = [&] {
            if (way == QLatin1String("mouse")) {
                const QPoint at = bar->actionGeometry(edit).center();
                if (realInput) return XdotoolClick(bar, at);
                QTest::mouseClick(bar, Qt::LeftButton, {}, at);
            } else if (way == QLatin1String("Alt+E")) {
                if (realInput) return Xdotool({QStringLiteral("key"), QStringLiteral("alt+e")});
                QTest::keyClick(text, Qt::Key_E, Qt::AltModifier);
            } else {
                if (realInput) {
                    // E is sent after the menu bar has taken the focus. Sent earlier, it could
                    // arrive in the text box as a typed letter.
                    return Xdotool({QStringLiteral("key"), QStringLiteral("alt")}) &&
                           QTest::qWaitFor([&] { return QApplication::focusWidget() == bar; }) &&
                           Xdotool({QStringLiteral("key"), QStringLiteral("e")});
                }
                QTest::keyPress(text, Qt::Key_Alt);
                QTest::keyRelease(text, Qt::Key_Alt, Qt::AltModifier);
                // The same condition as for real input, checked at once, because QTest delivers
                // its events before returning.
                if (QApplication::focusWidget() != bar) return false;
                QTest::keyClick(bar, Qt::Key_E);
            }
            return true;
        };
        // Needs the menu to be visible, because the item's position is taken from the shown menu.
        // The mouse way goes by that position and ignores the key.
        auto chooseItem = [&](const char* name, const char* key) {
            QAction* item = Item(window(), QString::fromLatin1(name));
            if (way == QLatin1String("mouse")) {
                const QPoint at = menu->actionGeometry(item).center();
                if (realInput) return XdotoolClick(menu, at);
                QTest::mouseClick(menu, Qt::LeftButton, {}, at);
                return true;
            }
            if (realInput) return Xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
            // The key must be a lowercase letter: 'o' - 'a' is 14, and Qt::Key_A + 14 is
            // Qt::Key_O.
            QTest::keyClick(menu, static_cast<Qt::Key>(Qt::Key_A + (key[0] - 'a')));
            return true;
        };

        QVERIFY(openMenu());
        QTRY_VERIFY(menu->isVisible());
        whileOpen = window().selFocus();
        QCOMPARE(whileOpen, focus);  // the menu opening is not the user leaving the box

        if (way == QLatin1String("mouse")) {
            QVERIFY(chooseItem("mnueditcut", "c"));
        } else if (way == QLatin1String("Alt+E")) {
            QVERIFY(chooseItem("mnueditcopy", "o"));
        } else {
            QVERIFY(chooseItem("mnueditpaste", "p"));
        }
        // These checks retry because xdotool returns before the application has handled the event,
        // so text, clipboard and menu may change a little later.
        QTRY_COMPARE(text->toPlainText(), textAfter);
        QTRY_COMPARE(ClipboardText(), clipboardAfter);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(other->toPlainText(), otherOriginal);
        QVERIFY(watcher.messages().isEmpty());
        // The focus has to return from the menu to the same box, so that the user can go on typing
        // and the next command acts there too.
        QTRY_COMPARE(QApplication::focusWidget(), text);
        QCOMPARE(window().selFocus(), focus);
    }
};

// Creates the QApplication that the widgets and the clipboard need, then runs the private slots as
// tests, apart from init(), cleanup() and the _data() functions, which QTest calls around them.
QTEST_MAIN(EditCommandsTest)
#include "edit_commands_test.moc"
