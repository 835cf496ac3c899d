#pragma once

#include <QPlainTextDocumentLayout>
#include <QTextOption>

class QTextBlock;
class QTextDocument;

namespace tecloria {

// The layout of a text box's document: QPlainTextEdit's own, with two changes for long lines (a
// melody or a key sequence is often one line of hundreds of thousands of characters).
//
// Wrapping at word boundaries, falling back to anywhere, looks for each line's break opportunity
// up to the end of the stretch that has none: on text without a space that takes time growing
// with the square of its length (a million characters: minutes). While some paragraph holds a
// stretch of more than kLongStretch characters without a space or a tab, the document therefore
// wraps anywhere; such a stretch wraps at the box's width alike either way, only the other lines
// then break inside words too. The text itself is never touched. The mode the box asks for
// (QPlainTextEdit::setWordWrapMode) comes back as soon as no such stretch is left.
//
// A paragraph of at least kKeptLength characters keeps its layout between paints: the toolkit
// otherwise throws a paragraph's shaped text away after each layout and each paint, and lays the
// whole paragraph out again for the caret's next blink and for placing the caret after a key.
//
// The paragraphs' user state tells this layout which of them hold a long stretch; a syntax
// highlighter, which would use it too, has no place in these boxes.
class TextBoxLayout : public QPlainTextDocumentLayout {
    Q_OBJECT

public:
    static constexpr int kLongStretch = 1024;
    static constexpr int kKeptLength = 4096;

    explicit TextBoxLayout(QTextDocument* document);

    QRectF blockBoundingRect(const QTextBlock& block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void applyWrapMode(QTextOption::WrapMode mode);

    // The mode the document was last given from outside, and the one this layout put in its
    // place (the same, or WrapAnywhere).
    QTextOption::WrapMode asked_;
    QTextOption::WrapMode applied_;
    bool applying_ = false;
};

}  // namespace tecloria
