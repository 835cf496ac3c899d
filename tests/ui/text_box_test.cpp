// The two text boxes take pasted, dropped and middle-clicked data safely: with nothing on the
// clipboard or in the X selection (no program owns them), with a data object that has no format
// at all, and with data that holds no text. Under a real X server the keys and clicks also come
// from xdotool, as a user's do.

#include <ui/main_window.h>
#include <ui/text_box/text_box.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <memory>

#include "window_test_support.h"

using namespace tecloria;
using namespace tecloria::testing;

namespace {

// What the clipboard and the X selection hold as a test starts.
enum class Held {
    Nothing,   // no program owns them
    NoFormat,  // a data object without any format
    NoText,    // HTML and a link, but no plain text
    Text,      // kPasted
};

const QString kPasted = QStringLiteral("4.#f2 ");

// The two boxes' text, and the part a test selects ("8d1" and "2 ").
const QString kMelody = QStringLiteral("8c1 8d1 8e1");
const QString kKeys = QStringLiteral("1 8 2 3 ");
constexpr int kSelectionStart = 4;

QMimeData* NewData(Held held) {
    auto* data = new QMimeData;
    if (held == Held::NoText) {
        // A link would count as text: QMimeData hands its address out as the text.
        data->setHtml(QStringLiteral("<b>8c1</b>"));
        data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
    } else if (held == Held::Text) {
        data->setText(kPasted);
    }
    return data;
}

// Puts `held` on the clipboard and, where the platform has one, in the X selection.
void Hold(Held held) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (mode == QClipboard::Selection && !clipboard->supportsSelection()) continue;
        if (held == Held::Nothing) {
            clipboard->clear(mode);
        } else {
            clipboard->setMimeData(NewData(held), mode);
        }
    }
}

// Nobody owns the clipboard or the selection: what a paste reads has no format at all.
bool NothingHeld() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    bool nothing = !clipboard->ownsClipboard() && clipboard->mimeData()->formats().isEmpty();
    if (clipboard->supportsSelection()) {
        nothing = nothing && !clipboard->ownsSelection() &&
                  clipboard->mimeData(QClipboard::Selection)->formats().isEmpty();
    }
    return nothing;
}

// Opens the two protected calls of the box to the test.
class OpenTextBox : public TextBox {
public:
    using TextBox::canInsertFromMimeData;
    using TextBox::insertFromMimeData;
    using TextBox::TextBox;
};

}  // namespace

class TextBoxTest : public MainWindowTestBase {
    Q_OBJECT

private:
    // Focuses the box and selects "8d1" or "2 ".
    bool focusAndSelect(int which) {
        QPlainTextEdit* text = box(which);
        text->setFocus(Qt::MouseFocusReason);
        if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == text; })) return false;
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(kSelectionStart);
        cursor.setPosition(kSelectionStart + (which == 1 ? 3 : 2), QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
        return true;
    }

    static bool NeedsRealInput(bool realInput) {
        return realInput &&
               (!OnRealXServer() || QStandardPaths::findExecutable("xdotool").isEmpty());
    }

private slots:
    void init() {
        window_ = ShowWindow(launcher_);
        QVERIFY(window_ != nullptr);
        SetText(window(), "Text1", kMelody);
        SetText(window(), "Text2", kKeys);
    }

    void cleanup() {
        window_.reset();
        Hold(Held::Nothing);
    }

    void bothBoxesAreTextBoxes() {
        QVERIFY(dynamic_cast<TextBox*>(box(1)) != nullptr);
        QVERIFY(dynamic_cast<TextBox*>(box(2)) != nullptr);
    }

    // ---- Replacing the whole text ----

    // The box ends up holding exactly the new text, the caret at its end, and one Ctrl+Z brings
    // the old text back, whatever the two share at their ends: line breaks of either kind
    // (the document holds paragraphs and U+2028), CR LF in the new text, characters beyond
    // the BMP whose surrogates differ in one half only.
    void replaceText_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("shown");  // the box's text after: paragraphs as \n
        const QString u2028 = QString(QChar::LineSeparator);
        QTest::newRow("spaces taken off the start") << "  8c1 8e1"
                                                    << "8c1 8e1"
                                                    << "8c1 8e1";
        QTest::newRow("spaces taken off the end") << "8c1 8e1  "
                                                  << "8c1 8e1"
                                                  << "8c1 8e1";
        QTest::newRow("spaces inside") << "8c1   8e1"
                                       << "8c1 8e1"
                                       << "8c1 8e1";
        QTest::newRow("nothing in common") << "abc"
                                           << "8c1"
                                           << "8c1";
        QTest::newRow("the same text") << "8c1 8e1"
                                       << "8c1 8e1"
                                       << "8c1 8e1";
        QTest::newRow("into an empty box") << ""
                                           << "8c1"
                                           << "8c1";
        QTest::newRow("emptied") << "8c1"
                                 << ""
                                 << "";
        QTest::newRow("one a prefix of the other") << "8c1 8c1"
                                                   << "8c1"
                                                   << "8c1";
        QTest::newRow("repeated characters") << "aaaa"
                                             << "aa"
                                             << "aa";
        QTest::newRow("paragraphs become CR LF") << "8c1\n8e1"
                                                 << "8c1\r\n8e1"
                                                 << "8c1\n8e1";
        QTest::newRow("CR LF between equal ends") << "8c1 8e1"
                                                  << "8c1\r\n8e1"
                                                  << "8c1\n8e1";
        QTest::newRow("a paragraph taken out") << "8c1\n\n8e1"
                                               << "8c1\n8e1"
                                               << "8c1\n8e1";
        QTest::newRow("a line separator taken out") << "8c1" + u2028 + u2028 + "8e1"
                                                    << "8c1" + u2028 + "8e1"
                                                    << "8c1" + u2028 + "8e1";
        QTest::newRow("low surrogates differ") << "x\U0001F600y"
                                               << "x\U0001F601y"
                                               << "x\U0001F601y";
        QTest::newRow("high surrogates differ") << "x\U0001F600y"
                                                << "x\U0002F600y"
                                                << "x\U0002F600y";
        QTest::newRow("a character beyond the BMP taken out") << "\U0001F600\U0001F600"
                                                              << "\U0001F600"
                                                              << "\U0001F600";
    }

    void replaceText() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, shown);
        OpenTextBox text;
        text.setPlainText(before);
        text.replaceText(after);
        auto raw = [](QString plain) { return plain.replace(u'\n', QChar::ParagraphSeparator); };
        QCOMPARE(text.document()->toRawText(), raw(shown));
        QTextCursor end(text.document());
        end.movePosition(QTextCursor::End);
        QCOMPARE(text.textCursor().position(), end.position());
        if (before != after) {
            text.undo();  // the replacement is one step
            QCOMPARE(text.document()->toRawText(), raw(before));
        }
    }

    // ---- The font long lines are laid out with ----

    // A box that takes that font with its first text (the main window's) gets it from each way
    // text comes in, and only then; the box's text is what came in.
    void longLineFontWithFirstText_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("a key typed") << "key";
        QTest::newRow("the paste key") << "paste key";
        QTest::newRow("an input method's text") << "input method";
        QTest::newRow("a paste or drop handed over by Qt") << "data";
        QTest::newRow("a text the program writes") << "write";
        QTest::newRow("a text the program types in") << "insert";
    }

    void longLineFontWithFirstText() {
        QFETCH(QString, way);
        auto unshaped = [](const QWidget& box) {
            return (box.font().styleStrategy() & QFont::PreferNoShaping) != 0;
        };
        QVERIFY(unshaped(OpenTextBox()));  // the other boxes have it from the start

        OpenTextBox text(nullptr, TextBox::LongLineFont::WithFirstText);
        QVERIFY(!unshaped(text));
        QTest::keyClick(&text, Qt::Key_Left);  // no text: no font yet
        QVERIFY(!unshaped(text));

        Hold(Held::Text);
        const std::unique_ptr<QMimeData> data(NewData(Held::Text));
        QInputMethodEvent composed;
        composed.setCommitString(kPasted);
        if (way == "key") {
            QTest::keyClicks(&text, kPasted);
        } else if (way == "paste key") {
            QTest::keyClick(&text, Qt::Key_V, Qt::ControlModifier);
        } else if (way == "input method") {
            QApplication::sendEvent(&text, &composed);
        } else if (way == "data") {
            text.insertFromMimeData(data.get());
        } else if (way == "write") {
            text.replaceText(kPasted);
        } else {
            text.insertText(kPasted);
        }
        QCOMPARE(text.toPlainText(), kPasted);
        QVERIFY(unshaped(text));
        QVERIFY((text.document()->defaultFont().styleStrategy() & QFont::PreferNoShaping) != 0);
    }

    // ---- Straight calls, as Qt makes them for a paste or a drop ----

    void insertFromMimeData_data() {
        QTest::addColumn<int>("held");  // -1: no data object at all
        QTest::addColumn<bool>("canInsert");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");  // after what was inserted
        QTest::newRow("no data object") << -1 << false << "8c1  8e1" << 4;
        QTest::newRow("no format") << int(Held::NoFormat) << false << "8c1  8e1" << 4;
        QTest::newRow("HTML and a picture, no text")
            << int(Held::NoText) << false << "8c1  8e1" << 4;
        QTest::newRow("text") << int(Held::Text) << true << "8c1 4.#f2  8e1" << 10;
    }

    void insertFromMimeData() {
        QFETCH(int, held);
        QFETCH(bool, canInsert);
        QFETCH(QString, after);
        QFETCH(int, caret);
        const std::unique_ptr<QMimeData> data(held < 0 ? nullptr : NewData(Held(held)));

        OpenTextBox text;
        text.setPlainText(kMelody);
        QTextCursor cursor = text.textCursor();
        cursor.setPosition(kSelectionStart);
        cursor.setPosition(kSelectionStart + 3, QTextCursor::KeepAnchor);
        text.setTextCursor(cursor);

        QCOMPARE(text.canInsertFromMimeData(data.get()), canInsert);
        text.insertFromMimeData(data.get());
        QCOMPARE(text.toPlainText(), after);
        QCOMPARE(text.textCursor().position(), caret);
        text.undo();  // the paste is one step
        QCOMPARE(text.toPlainText(), kMelody);
    }

    // ---- The paste keys and the Paste command, in both boxes ----

    void paste_data() {
        QTest::addColumn<bool>("realInput");  // xdotool on the X server, or Qt's test events
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("after");

        const struct {
            const char* name;
            Held held;
            const char* melody;
            const char* keys;
        } kHeld[] = {
            {"nothing held", Held::Nothing, "8c1  8e1", "1 8 3 "},
            {"no format", Held::NoFormat, "8c1  8e1", "1 8 3 "},
            {"no text", Held::NoText, "8c1  8e1", "1 8 3 "},
            {"text", Held::Text, "8c1 4.#f2  8e1", "1 8 4.#f2 3 "},
        };
        for (const bool realInput : {false, true}) {
            for (const char* way : {"ctrl+v", "shift+Insert", "ctrl+shift+Insert", "Pegar"}) {
                if (realInput && QByteArray(way) == "Pegar") continue;  // the menus' own tests
                for (const int which : {1, 2}) {
                    for (const auto& h : kHeld) {
                        QTest::addRow("%s, %s, box %d, %s", realInput ? "xdotool" : "Qt events",
                                      way, which, h.name)
                            << realInput << QString::fromLatin1(way) << which << int(h.held)
                            << QString::fromLatin1(which == 1 ? h.melody : h.keys);
                    }
                }
            }
        }
    }

    void paste() {
        QFETCH(bool, realInput);
        QFETCH(QString, way);
        QFETCH(int, which);
        QFETCH(int, held);
        QFETCH(QString, after);
        if (NeedsRealInput(realInput)) QSKIP("real input events need the X server and xdotool");
        const bool fromSelection = way == QLatin1String("ctrl+shift+Insert");
        if (fromSelection && !QGuiApplication::clipboard()->supportsSelection()) {
            QSKIP("Ctrl+Shift+Insert pastes the X selection, which this platform lacks");
        }

        Hold(Held(held));
        if (Held(held) == Held::Nothing && OnRealXServer()) QVERIFY(NothingHeld());
        QVERIFY(focusAndSelect(which));

        if (way == QLatin1String("Pegar")) {
            Item(window(), QStringLiteral("mnueditpaste"))->trigger();
        } else if (realInput) {
            QVERIFY(Xdotool({QStringLiteral("key"), way}));
        } else if (way == QLatin1String("ctrl+v")) {
            QTest::keyClick(box(which), Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(
                box(which), Qt::Key_Insert,
                fromSelection ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ShiftModifier);
        }
        QTRY_COMPARE(box(which)->toPlainText(), after);
        QCOMPARE(box(3 - which)->toPlainText(), which == 1 ? kKeys : kMelody);
    }

    // ---- A middle click pastes the X selection where it lands ----

    void middleClick_data() {
        QTest::addColumn<bool>("realInput");
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("added");  // what the click adds at the end of the text
        for (const bool realInput : {false, true}) {
            for (const int which : {1, 2}) {
                QTest::addRow("%s, box %d, nothing held", realInput ? "xdotool" : "Qt events",
                              which)
                    << realInput << which << int(Held::Nothing) << QString();
                QTest::addRow("%s, box %d, no format", realInput ? "xdotool" : "Qt events", which)
                    << realInput << which << int(Held::NoFormat) << QString();
                QTest::addRow("%s, box %d, text", realInput ? "xdotool" : "Qt events", which)
                    << realInput << which << int(Held::Text) << kPasted;
            }
        }
    }

    void middleClick() {
        QFETCH(bool, realInput);
        QFETCH(int, which);
        QFETCH(int, held);
        QFETCH(QString, added);
        if (!QGuiApplication::clipboard()->supportsSelection()) {
            QSKIP("a middle click pastes the X selection, which this platform lacks");
        }
        if (NeedsRealInput(realInput)) QSKIP("real input events need the X server and xdotool");

        Hold(Held(held));
        if (Held(held) == Held::Nothing) QVERIFY(NothingHeld());
        QPlainTextEdit* text = box(which);
        const QString before = text->toPlainText();
        // Below the last line: the click puts the caret at the end of the text.
        QWidget* viewport = text->viewport();
        const QPoint at(viewport->width() / 2, viewport->height() - 5);
        if (realInput) {
            QVERIFY(XdotoolClick(viewport, at, 2));
        } else {
            QTest::mouseClick(viewport, Qt::MiddleButton, {}, at);
        }
        QTRY_COMPARE(text->toPlainText(), before + added);
        QVERIFY(window().isVisible());
    }

    // ---- The box's own context menu ----

    void contextMenuPaste_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("after");
        QTest::newRow("box 1, nothing held") << 1 << int(Held::Nothing) << false << "8c1  8e1";
        QTest::newRow("box 1, no format") << 1 << int(Held::NoFormat) << false << "8c1  8e1";
        QTest::newRow("box 2, no text") << 2 << int(Held::NoText) << false << "1 8 3 ";
        QTest::newRow("box 2, text") << 2 << int(Held::Text) << true << "1 8 4.#f2 3 ";
    }

    // Paste is offered only when there is text; chosen anyway (the menu was opened before the
    // clipboard emptied), it pastes what there is and the box lives on.
    void contextMenuPaste() {
        QFETCH(int, which);
        QFETCH(int, held);
        QFETCH(bool, enabled);
        QFETCH(QString, after);
        Hold(Held(held));
        QVERIFY(focusAndSelect(which));

        QPlainTextEdit* text = box(which);
        bool offered = false;
        bool found = false;
        QTimer poll;  // the menu runs its own event loop; this looks for it every few ms
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr || !menu->isVisible()) return;
            poll.stop();
            if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
                found = true;
                offered = paste->isEnabled();
                paste->setEnabled(true);
                paste->trigger();
            }
            menu->close();
        });
        poll.start();
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, text->viewport()->mapToGlobal(at));
        QApplication::sendEvent(text->viewport(), &event);  // the menu pops up and stays
        QTRY_VERIFY(found);
        QCOMPARE(offered, enabled);
        // Where the platform hands over no data object at all, Qt's Paste does nothing.
        if (QGuiApplication::clipboard()->mimeData() == nullptr)
            after = which == 1 ? kMelody : kKeys;
        QTRY_COMPARE(text->toPlainText(), after);
    }

    // ---- Drag and drop ----

    void drop_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("after");
        QTest::newRow("box 1, no format") << 1 << int(Held::NoFormat) << false << kMelody;
        QTest::newRow("box 2, no text") << 2 << int(Held::NoText) << false << kKeys;
        QTest::newRow("box 1, text") << 1 << int(Held::Text) << true << kPasted + kMelody;
    }

    void drop() {
        QFETCH(int, which);
        QFETCH(int, held);
        QFETCH(bool, accepted);
        QFETCH(QString, after);
        const std::unique_ptr<QMimeData> data(NewData(Held(held)));
        QWidget* viewport = box(which)->viewport();
        const QPointF at(2, 2);  // before the first character

        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
        QCOMPARE(drop.isAccepted(), accepted);
        QCOMPARE(box(which)->toPlainText(), after);
    }
};

QTEST_MAIN(TextBoxTest)
#include "text_box_test.moc"
