#include <ui/text_box.h>
#include <ui/text_box_layout.h>

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace tecloria {

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    // The document QPlainTextEdit makes goes: this one has the layout for long lines.
    auto* document = new QTextDocument(this);
    auto* layout = new TextBoxLayout(document);
    layout->setPaintDevice(viewport());
    document->setDocumentLayout(layout);
    document->setDefaultFont(font());
    setDocument(document);

    // Latin letters, digits and signs are drawn from the font's glyphs one by one, without the
    // text shaper, which takes as long again as the rest of a long line's layout. Letter pairs
    // the font kerns in its OpenType tables (capitals such as "AV") lose that kerning; no
    // character of the notation or of a key sequence moves. Scripts that need shaping keep it.
    // Only the style strategy is set here: the rest of the font still comes from the window.
    QFont unshaped;
    unshaped.setStyleStrategy(QFont::PreferNoShaping);
    setFont(unshaped);
}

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
