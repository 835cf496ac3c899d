// Long lines in the text boxes: a million characters without a space pasted into the melody box,
// the key box or the import dialog stay exactly what was pasted and are shown whole, wrapped at
// the box's width; once the long stretch is gone, lines wrap at spaces again.

#include <ui/import/import_dialog.h>
#include <ui/main_window.h>
#include <ui/text_box/text_box_layout.h>

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <memory>

#include "window_test_support.h"

using namespace tecloria;
using namespace tecloria::testing;

namespace {

constexpr int kMillion = 1'000'000;

// A melody's tokens run together, `length` characters without a space.
QString MelodyWithoutSpaces(int length) {
    const QString tokens = QStringLiteral("8#f24.e216-8c132.#a3");
    QString text;
    text.reserve(length + tokens.size());
    while (text.size() < length) text += tokens;
    text.truncate(length);
    return text;
}

// Each paragraph of the box laid out at its width, each line no wider than the box, and the lines
// together holding every character: nothing is cut off or hidden.
bool ShownWholeAtWidth(QPlainTextEdit* box) {
    QAbstractTextDocumentLayout* layout = box->document()->documentLayout();
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);  // lays the paragraph out
        const QTextLayout* lines = block.layout();
        int shown = 0;
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            if (line.textStart() != shown) return false;
            if (line.naturalTextWidth() > line.width() || line.width() > box->viewport()->width())
                return false;
            shown += line.textLength();
        }
        if (shown != block.length() - 1) return false;
    }
    return true;
}

// Whether each line of the first paragraph after the first line begins after a space.
bool WrapsAtSpaces(QPlainTextEdit* box) {
    QTextBlock block = box->document()->begin();
    box->document()->documentLayout()->blockBoundingRect(block);
    const QString text = block.text();
    const QTextLayout* lines = block.layout();
    for (int i = 1; i < lines->lineCount(); ++i) {
        if (text.at(lines->lineAt(i).textStart() - 1) != u' ') return false;
    }
    return lines->lineCount() > 1;
}

// A melody with spaces, several lines long in the melody box.
const QString kMelody = QStringLiteral(
    "8#f2 4.e2 16- 8c1 32.#a3 4d2 8e2 16#g1 2a1 4- 8b2 16c3 32d3 4.#c2 8f1 "
    "16#d2 2e1 4g2 8a3 16- 32#f1 4b1 8c2 16d1 2#a2 4e3 8- 16f2 32g1 4.a2 8b3");

}  // namespace

class LongLinesTest : public MainWindowTestBase {
    Q_OBJECT

private slots:
    void init() {
        window_ = ShowWindow(launcher_);
        QVERIFY(window_ != nullptr);
    }

    void cleanup() {
        window_.reset();
        QGuiApplication::clipboard()->clear();
    }

    void pasteWithoutSpaces_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("menu");  // Edición > Pegar, or Ctrl+V
        QTest::newRow("melody box, Ctrl+V") << 1 << false;
        QTest::newRow("melody box, Pegar") << 1 << true;
        QTest::newRow("key box, Ctrl+V") << 2 << false;
    }

    void pasteWithoutSpaces() {
        QFETCH(int, which);
        QFETCH(bool, menu);
        const QString pasted = MelodyWithoutSpaces(kMillion);
        QGuiApplication::clipboard()->setText(pasted);
        QPlainTextEdit* text = box(which);
        text->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), text);

        if (menu) {
            Item(window(), QStringLiteral("mnueditpaste"))->trigger();
        } else {
            QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(text->document()->blockCount(), 1);  // no line break came in
        QCOMPARE(text->toPlainText(), pasted);
        QCOMPARE(text->textCursor().position(), kMillion);
        QVERIFY(ShownWholeAtWidth(text));
        // What the box was set to wrap with stays so.
        QCOMPARE(text->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);

        text->undo();  // the paste is one step
        QCOMPARE(text->toPlainText(), QString());
    }

    // The melody converts as typed: Convert reads the pasted text as it is.
    void convertReadsThePastedText() {
        QGuiApplication::clipboard()->setText(QStringLiteral("8c1") + MelodyWithoutSpaces(5000));
        box(1)->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), box(1));
        QTest::keyClick(box(1), Qt::Key_V, Qt::ControlModifier);
        ModalWatcher watcher;
        Item(window(), QStringLiteral("mnutoolsconvert"))->trigger();
        QCOMPARE(watcher.messages().size(), 1);  // one token the notation does not allow
        QCOMPARE(watcher.messages().front().text, kRecognitionMessage);
        QCOMPARE(box(1)->textCursor().selectedText().size(), 5003);
    }

    // A long stretch in one paragraph makes the whole box wrap anywhere; once it is deleted, the
    // melody in the other paragraph wraps at its spaces again.
    void wrappingAtSpacesComesBack() {
        QPlainTextEdit* text = box(1);
        text->setPlainText(kMelody);
        QVERIFY(WrapsAtSpaces(text));

        QTextCursor cursor(text->document());
        cursor.movePosition(QTextCursor::End);
        const QString stretch = MelodyWithoutSpaces(TextBoxLayout::kLongStretch + 1);
        cursor.insertText(QStringLiteral("\n") + stretch);
        QCOMPARE(text->toPlainText(), kMelody + QStringLiteral("\n") + stretch);
        QVERIFY(ShownWholeAtWidth(text));
        QVERIFY(!WrapsAtSpaces(text));
        // An edit of the melody leaves the stretch where it is, and the box wrapping anywhere.
        QTextCursor inMelody(text->document());
        inMelody.setPosition(4);
        inMelody.insertText(QStringLiteral("8c1 "));
        QVERIFY(!WrapsAtSpaces(text));
        inMelody.setPosition(4);
        inMelody.setPosition(8, QTextCursor::KeepAnchor);
        inMelody.removeSelectedText();

        cursor.deletePreviousChar();  // the stretch is no longer too long
        QVERIFY(WrapsAtSpaces(text));
        QVERIFY(ShownWholeAtWidth(text));
        QCOMPARE(text->toPlainText(), kMelody + QStringLiteral("\n") + stretch.chopped(1));
    }

    // As the notes of an RTTTL tune in the import dialog: the box keeps the text and the dialog
    // reads every note.
    void pasteRtttlWithoutSpacesIntoImportDialog() {
        QGuiApplication::clipboard()->clear();
        frmImport dialog(&window());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* text1 = Control<QPlainTextEdit>(dialog, "txtPasted");
        QString tune = QStringLiteral("Tecloria:d=4,o=5,b=125:");
        int notes = 0;
        for (; tune.size() < kMillion - 8; ++notes) tune += QStringLiteral("8e6,8f#6,");
        notes *= 2;
        tune.chop(1);
        QGuiApplication::clipboard()->setText(tune);
        text1->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);

        QCOMPARE(text1->toPlainText(), tune);
        QVERIFY(ShownWholeAtWidth(text1));
        QCOMPARE(static_cast<int>(dialog.reading().symbols.size()), notes);
        QVERIFY(ShownWholeAtWidth(Control<QPlainTextEdit>(dialog, "txtNotation")));
    }
};

QTEST_MAIN(LongLinesTest)
#include "long_lines_test.moc"
