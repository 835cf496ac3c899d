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
constexpr int kSelectionStart = 4;
constexpr int kMelodySelectionLength = 3;  // "8d1"
constexpr int kKeysSelectionLength = 2;    // "2 "

const QString kClipboardText = QStringLiteral("4.#f2 ");

QClipboard* Clipboard() { return QGuiApplication::clipboard(); }
QString ClipboardText() { return Clipboard()->text(QClipboard::Clipboard); }

void SetClipboard(const QString& text) {
    if (text.isNull()) {
        Clipboard()->clear(QClipboard::Clipboard);
    } else {
        Clipboard()->setText(text, QClipboard::Clipboard);
    }
}

}  // namespace

class EditCommandsTest : public QObject {
    Q_OBJECT

private:
    RecordingLauncher launcher_;
    std::unique_ptr<frmmain> window_;

    frmmain& window() { return *window_; }
    QPlainTextEdit* box(int which) {
        return Control<QPlainTextEdit>(window(), which == 1 ? "Text1" : "Text2");
    }
    QListView* list() { return Control<QListView>(window(), "List1"); }
    void run(const QString& command) { Item(window(), command)->trigger(); }

    // Puts the focus where SelFocus should say `which` (0: the token list), as a click would.
    bool focusOn(int which) {
        QWidget* target = which == 0 ? static_cast<QWidget*>(list()) : box(which);
        target->setFocus(Qt::MouseFocusReason);
        return QTest::qWaitFor([&] { return QApplication::focusWidget() == target; }) &&
               window().selFocus() == which;
    }

    void select(int which, bool withSelection) {
        QPlainTextEdit* text = box(which);
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(kSelectionStart);
        if (withSelection) {
            cursor.setPosition(
                kSelectionStart + (which == 1 ? kMelodySelectionLength : kKeysSelectionLength),
                QTextCursor::KeepAnchor);
        }
        text->setTextCursor(cursor);
    }

    // Widens the window until the token list beyond its right edge shows.
    bool widenToShowTheList() {
        window().resize(window().width() + 300, window().height());
        return QTest::qWaitFor([&] { return !list()->visibleRegion().isEmpty(); });
    }

    // A click into the shown token list takes the focus from the box: SelFocus is 0, and Copy
    // shows the message and leaves the clipboard as it was. The last step of a test.
    void clickIntoTheListThenCopyShowsTheMessage() {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(QApplication::focusWidget(), list());
        QCOMPARE(window().selFocus(), 0);
        ModalWatcher watcher;
        run(QStringLiteral("mnueditcopy"));
        QCOMPARE(watcher.messages().size(), 1);
        QCOMPARE(ClipboardText(), kClipboardText);
    }

private slots:
    void init() {
        window_ = std::make_unique<frmmain>(launcher_);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        SetText(window(), "Text1", kMelody);
        SetText(window(), "Text2", kKeys);
        SetClipboard(kClipboardText);
    }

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

        const struct {
            const char* name;
            const char* command;
        } commands[] = {{"cut", "mnueditcut"}, {"copy", "mnueditcopy"}, {"paste", "mnueditpaste"}};
        for (const auto& command : commands) {
            for (const int focus : {1, 2, 0}) {
                for (const bool withSelection : {true, false}) {
                    for (const QString& clipboard : {kClipboardText, QString()}) {
                        QString texts[3] = {QString(), kMelody, kKeys};
                        QString clipboardAfter = clipboard;
                        const bool message = focus == 0;
                        if (!message) {
                            QString& text = texts[focus];
                            const int length = withSelection ? (focus == 1 ? kMelodySelectionLength
                                                                           : kKeysSelectionLength)
                                                             : 0;
                            const QString selected = text.mid(kSelectionStart, length);
                            const QString name = QString::fromLatin1(command.name);
                            if (name != QLatin1String("paste")) clipboardAfter = selected;
                            if (name == QLatin1String("cut")) text.remove(kSelectionStart, length);
                            if (name == QLatin1String("paste")) {
                                text.replace(kSelectionStart, length, clipboard);
                            }
                        }
                        QTest::addRow("%s, box %d, %s, %s", command.name, focus,
                                      withSelection ? "selection" : "caret only",
                                      clipboard.isNull() ? "empty clipboard" : "clipboard text")
                            << QString::fromLatin1(command.command) << focus << withSelection
                            << clipboard << texts[1] << texts[2] << clipboardAfter << message;
                    }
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

        select(1, withSelection);
        select(2, withSelection);
        SetClipboard(clipboardBefore);
        QVERIFY(focusOn(focus));

        ModalWatcher watcher;
        run(command);

        QCOMPARE(TextOf(window(), "Text1"), melodyAfter);
        QCOMPARE(TextOf(window(), "Text2"), keysAfter);
        QCOMPARE(ClipboardText(), clipboardAfter.isNull() ? QString() : clipboardAfter);
        QCOMPARE(watcher.messages().size(), message ? 1 : 0);
        if (message) {
            const SeenMessage& seen = watcher.messages().first();
            QCOMPARE(seen.text, kNoSelectionMessage);
            QCOMPARE(seen.title, window().windowTitle());
            QCOMPARE(seen.icon, QMessageBox::Critical);
            QVERIFY(seen.onlyOk);
        }
    }

    void pasteOfAClipboardWithoutTextDeletesTheSelection() {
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

    void cutAndPasteUndoWithCtrlZ() {
        QFETCH(QString, command);
        QFETCH(int, focus);
        QPlainTextEdit* text = box(focus);
        const QString before = text->toPlainText();
        select(focus, true);
        QVERIFY(focusOn(focus));
        run(command);
        const QString after = text->toPlainText();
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
        QTest::keyPress(box(1), Qt::Key_Alt);
        QTest::keyRelease(box(1), Qt::Key_Alt, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), window().menuBar());
        QCOMPARE(window().selFocus(), 1);

        clickIntoTheListThenCopyShowsTheMessage();
    }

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
        int whileShown = -1;
        ModalWatcher watcher([&](QWidget* shown) {
            QTRY_VERIFY(shown->isActiveWindow());
            whileShown = window().selFocus();
        });
        run(command);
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
        SetClipboard(QStringLiteral("8c1 \n8d1\r\n8e1"));
        QVERIFY(focusOn(1));
        run(QStringLiteral("mnueditpaste"));
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 \n8d1\n8e1"));
        QCOMPARE(box(1)->blockCount(), 3);
        run(QStringLiteral("mnueditcopy"));  // other commands leave the lines alone
        QCOMPARE(box(1)->blockCount(), 3);

        run(QStringLiteral("mnutoolsconvert"));
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 8d18e1"));
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 8 "));
    }

    void copyOfLinesGivesTheClipboardLineFeeds() {
        SetText(window(), "Text1", QStringLiteral("8c1\n8d1"));
        box(1)->selectAll();
        QVERIFY(focusOn(1));
        run(QStringLiteral("mnueditcopy"));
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
        run(QStringLiteral("mnutoolsconvert"));
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 8 2 "));
    }

    // ---- Through the menus, as a user opens them ----

    void menuCommandActsOnTheBoxTheUserWasIn_data() {
        QTest::addColumn<bool>("realInput");  // xdotool on the X server, or Qt's test events
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("focus");
        for (const bool realInput : {false, true}) {
            for (const char* way : {"mouse", "Alt+E", "Alt, then E"}) {
                for (const int focus : {1, 2}) {
                    QTest::addRow("%s, %s, box %d", realInput ? "xdotool" : "Qt events", way, focus)
                        << realInput << QString::fromLatin1(way) << focus;
                }
            }
        }
    }

    // The mouse cuts, Alt+E then O copies, a lone Alt then E then P pastes.
    void menuCommandActsOnTheBoxTheUserWasIn() {
        QFETCH(bool, realInput);
        QFETCH(QString, way);
        QFETCH(int, focus);
        if (realInput && !OnRealXServer()) QSKIP("real input events need the X server (xcb)");
        if (realInput) {
            QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                     "xdotool is not installed");
        }

        QPlainTextEdit* text = box(focus);
        QPlainTextEdit* other = box(3 - focus);
        const QString original = text->toPlainText();
        const QString otherOriginal = other->toPlainText();
        select(focus, true);
        const QString selected = text->textCursor().selectedText();
        // A click into the box, as the user puts the caret there, keeps the selection made above.
        QVERIFY(focusOn(focus));

        QMenuBar* bar = window().menuBar();
        QAction* edit = Item(window(), QStringLiteral("mnuedit"));
        QMenu* menu = edit->menu();
        int whileOpen = -1;
        ModalWatcher watcher;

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
                    return Xdotool({QStringLiteral("key"), QStringLiteral("alt")}) &&
                           QTest::qWaitFor([&] { return QApplication::focusWidget() == bar; }) &&
                           Xdotool({QStringLiteral("key"), QStringLiteral("e")});
                }
                QTest::keyPress(text, Qt::Key_Alt);
                QTest::keyRelease(text, Qt::Key_Alt, Qt::AltModifier);
                if (QApplication::focusWidget() != bar) return false;
                QTest::keyClick(bar, Qt::Key_E);
            }
            return true;
        };
        auto chooseItem = [&](const char* name, const char* key) {
            QAction* item = Item(window(), QString::fromLatin1(name));
            if (way == QLatin1String("mouse")) {
                const QPoint at = menu->actionGeometry(item).center();
                if (realInput) return XdotoolClick(menu, at);
                QTest::mouseClick(menu, Qt::LeftButton, {}, at);
                return true;
            }
            if (realInput) return Xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
            QTest::keyClick(menu, static_cast<Qt::Key>(Qt::Key_A + (key[0] - 'a')));
            return true;
        };

        QVERIFY(openMenu());
        QTRY_VERIFY(menu->isVisible());
        whileOpen = window().selFocus();
        QCOMPARE(whileOpen, focus);  // the menu opening is not the user leaving the box

        if (way == QLatin1String("mouse")) {
            QVERIFY(chooseItem("mnueditcut", "c"));
            QTRY_COMPARE(ClipboardText(), selected);
            QTRY_COMPARE(text->toPlainText(), QString(original).remove(selected));
        } else if (way == QLatin1String("Alt+E")) {
            QVERIFY(chooseItem("mnueditcopy", "o"));
            QTRY_COMPARE(ClipboardText(), selected);
            QCOMPARE(text->toPlainText(), original);
        } else {
            QVERIFY(chooseItem("mnueditpaste", "p"));
            QTRY_COMPARE(text->toPlainText(), QString(original).replace(selected, kClipboardText));
            QCOMPARE(ClipboardText(), kClipboardText);
        }
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(other->toPlainText(), otherOriginal);
        QVERIFY(watcher.messages().isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), text);
        QCOMPARE(window().selFocus(), focus);
    }
};

QTEST_MAIN(EditCommandsTest)
#include "edit_commands_test.moc"
