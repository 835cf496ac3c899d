#include <ui/text_box.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QTextCursor>

namespace tecloria {

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {}

bool TextBox::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && source->hasText();
}

void TextBox::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly()) return;
    const QString text = source != nullptr && source->hasText() ? source->text() : QString();
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(text);  // replaces the selection, if there is one
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TextBox::keyPressEvent(QKeyEvent* event) {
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

}  // namespace tecloria
