#include <ui/import/tune_files.h>
#include <ui/text_box/text_box.h>
#include <ui/text_box/text_box_layout.h>

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFont>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace tecloria {

TextBox::TextBox(QWidget* parent, LongLineFont when) : QPlainTextEdit(parent) {
    // The document QPlainTextEdit makes goes: this one has the layout for long lines.
    auto* document = new QTextDocument(this);
    auto* layout = new TextBoxLayout(document);
    layout->setPaintDevice(viewport());
    document->setDocumentLayout(layout);
    document->setDefaultFont(font());
    setDocument(document);
    if (when == LongLineFont::AtOnce) useLongLineFont();
}

// Latin letters, digits and signs are drawn from the font's glyphs one by one, without the text
// shaper, which takes as long again as the rest of a long line's layout. Letter pairs the font
// kerns in its OpenType tables (capitals such as "AV") lose that kerning; no character of the
// notation or of a key sequence moves. Scripts that need shaping keep it. Only the style strategy
// is set here: the rest of the font still comes from the window.
void TextBox::useLongLineFont() {
    if (longLineFont_) return;
    longLineFont_ = true;
    QFont unshaped;
    unshaped.setStyleStrategy(QFont::PreferNoShaping);
    setFont(unshaped);
}

// The document separates its paragraphs with U+2029 and keeps a line break typed with
// Shift+Enter as U+2028.
std::u32string TextBox::melodyText() const {
    QString text = document()->toRawText();
    const QString lineBreak = QStringLiteral("\r\n");
    text.replace(QChar::ParagraphSeparator, lineBreak);
    text.replace(QChar::LineSeparator, lineBreak);
    return text.toStdU32String();
}

QString TextBox::selectedText() const {
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void TextBox::replaceText(const QString& text) {
    QTextDocument* document = this->document();
    if (document->isEmpty() && text.isEmpty()) return;
    useLongLineFont();  // before the text is laid out
    // Only the part that differs is replaced: the same one edit for Ctrl+Z, without the document
    // taking in (and its history keeping) a whole long text when a Convert takes two spaces off.
    const QString old = document->toRawText();
    const QStringView before(old);
    const QStringView after(text);
    qsizetype head = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (head < shorter && before[head] == after[head]) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    // Never half of a surrogate pair: the edit's ends stand between characters. (A CR LF of the
    // new text is never split either: the document holds no CR nor LF to match one of its halves.)
    if (head > 0 && QChar::isHighSurrogate(before[head - 1].unicode())) --head;
    if (tail > 0 && QChar::isLowSurrogate(before[before.size() - tail].unicode())) --tail;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(static_cast<int>(head));
    cursor.setPosition(static_cast<int>(before.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(after.mid(head, after.size() - tail - head).toString());
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
}

// The document is emptied first: replacing its text leaves the old text in its store of
// characters, which would grow by a key sequence with every Convert until the document tidied it.
void TextBox::rewrite(const QString& text) {
    QTextDocument* document = this->document();
    document->setUndoRedoEnabled(false);  // drops the history and the texts it kept
    const auto keepHistory = qScopeGuard([document] { document->setUndoRedoEnabled(true); });
    document->clear();
    replaceText(text);
}

void TextBox::insertText(const QString& text) {
    useLongLineFont();
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(text);  // replaces the selection, if there is one
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TextBox::copyToClipboard() const {
    QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Clipboard);
}

void TextBox::cutToClipboard() {
    copyToClipboard();
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void TextBox::pasteFromClipboard() {
    insertText(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void TextBox::showWithoutCaret(int start, int end) {
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    const int line = std::max(1, fontMetrics().lineSpacing());
    QTextCursor first(document());
    first.setPosition(start);
    QTextCursor last(document());
    last.setPosition(end);
    // The bar counts lines: a first jump by the distance in lines, then line by line.
    for (int step = 0; step < 64; ++step) {
        const int top = cursorRect(first).top();
        const int bottom = cursorRect(last).bottom();
        int lines = 0;
        if (top < 0) {
            lines = step == 0 ? top / line - 1 : -1;
        } else if (bottom > height && top > 0) {
            lines = step == 0 ? (bottom - height) / line + 1 : 1;
        }
        const int before = bar->value();
        if (lines == 0) return;
        bar->setValue(before + lines);
        if (bar->value() == before) return;
    }
}

bool TextBox::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && source->hasText();
}

void TextBox::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly()) return;
    insertText(source != nullptr && source->hasText() ? source->text() : QString());
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly() && !event->text().isEmpty()) useLongLineFont();
    if (!event->matches(QKeySequence::Paste) || isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool selection = clipboard->supportsSelection() && event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    insertFromMimeData(
        clipboard->mimeData(selection ? QClipboard::Selection : QClipboard::Clipboard));
    event->accept();
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
    if (!isReadOnly() && !(event->commitString().isEmpty() && event->preeditString().isEmpty())) {
        useLongLineFont();
    }
    QPlainTextEdit::inputMethodEvent(event);
}

// A file goes on to the window (ignored here, the event goes to the box's parents).
void TextBox::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void TextBox::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void TextBox::dropEvent(QDropEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

}  // namespace tecloria
