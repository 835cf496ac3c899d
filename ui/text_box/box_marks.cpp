#include <ui/text_box/box_marks.h>
#include <ui/text_box/text_box.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace tecloria {

BoxMarks::BoxMarks(TextBox* box) : QObject(box), box_(box) {}

void BoxMarks::mark(Layer layer, int from, int to, const QTextCharFormat& format) {
    markInPlace(layer, from, to, format);
    box_->showWithoutCaret(from, to);
}

void BoxMarks::markInPlace(Layer layer, int from, int to, const QTextCharFormat& format) {
    // A melody is often one line of tens of thousands of characters. Placing a mark in it asks
    // for the line's layout, which the toolkit throws away after every paint unless told to keep
    // it: reading a whole long line again for every mark would take far too long.
    if (QTextLayout* layout = box_->document()->findBlock(from).layout()) {
        layout->setCacheEnabled(true);
    }
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(box_->document());
    selection.cursor.setPosition(from);
    selection.cursor.setPosition(to, QTextCursor::KeepAnchor);
    selection.format = format;
    QList<QTextEdit::ExtraSelection>& marks = layers_[static_cast<std::size_t>(layer)];
    marks.clear();
    marks << selection;
    refresh();
}

void BoxMarks::clear(Layer layer) {
    QList<QTextEdit::ExtraSelection>& marks = layers_[static_cast<std::size_t>(layer)];
    if (marks.isEmpty()) return;
    marks.clear();
    refresh();
}

void BoxMarks::refresh() {
    QList<QTextEdit::ExtraSelection> all;
    for (const QList<QTextEdit::ExtraSelection>& marks : layers_) all += marks;
    box_->setExtraSelections(all);
}

}  // namespace tecloria
