#include <ui/text_box/text_box_layout.h>

#include <QChar>
#include <QScopedValueRollback>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace tecloria {

namespace {

// The user states of a paragraph.
constexpr int kNoLongStretch = -1;  // also a new paragraph's
constexpr int kHoldsLongStretch = 1;

// Whether the paragraph holds more than kLongStretch characters in a row that are not a space, a
// tab or a line break inside the paragraph (Shift+Enter). The toolkit's search for a line's break
// ends at each of those; it may end earlier too (after a hyphen, between Chinese characters, but
// nowhere inside "8#f2,4.e2"), which only makes a stretch taken as long here wrap anywhere where
// it would not have to.
bool HoldsLongStretch(const QTextBlock& block) {
    if (block.length() <= TextBoxLayout::kLongStretch) return false;
    const QString text = block.text();
    int stretch = 0;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == QChar::LineSeparator) {
            stretch = 0;
        } else if (++stretch > TextBoxLayout::kLongStretch) {
            return true;
        }
    }
    return false;
}

bool AnyHoldsLongStretch(const QTextDocument* document) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.userState() == kHoldsLongStretch) return true;
    }
    return false;
}

// Short paragraphs are left alone: they are quick to lay out again, and their layout objects are
// made only once they are shown.
void KeepLayoutIfLong(const QTextBlock& block) {
    if (block.length() >= TextBoxLayout::kKeptLength) block.layout()->setCacheEnabled(true);
}

}  // namespace

TextBoxLayout::TextBoxLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document),
      asked_(document->defaultTextOption().wrapMode()),
      applied_(asked_) {}

QRectF TextBoxLayout::blockBoundingRect(const QTextBlock& block) const {
    // Asked before a paragraph is laid out and before it is painted.
    if (block.isValid()) KeepLayoutIfLong(block);
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void TextBoxLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    if (applying_) return;  // this layout's own change of mode: laid out below
    QTextDocument* document = this->document();
    const QTextOption::WrapMode current = document->defaultTextOption().wrapMode();
    if (current != applied_) asked_ = current;  // the box (or the program) set a mode

    // The paragraphs the change touched, marked before any of them is laid out.
    const QTextBlock first = document->findBlock(from);
    const QTextBlock last = document->findBlock(from + charsAdded);
    bool longStretch = false;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const bool holds = HoldsLongStretch(block);
        block.setUserState(holds ? kHoldsLongStretch : kNoLongStretch);
        longStretch = longStretch || holds;
        KeepLayoutIfLong(block);
        if (block == last) break;
    }
    if (asked_ == QTextOption::WrapAtWordBoundaryOrAnywhere && !longStretch &&
        applied_ == QTextOption::WrapAnywhere) {
        longStretch = AnyHoldsLongStretch(document);  // one of the others may still hold one
    }
    const QTextOption::WrapMode mode =
        asked_ == QTextOption::WrapAtWordBoundaryOrAnywhere && longStretch
            ? QTextOption::WrapAnywhere
            : asked_;
    if (mode == current) {
        applied_ = mode;
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }

    // A new mode. The paragraphs the toolkit's layout takes as changed are laid out again by it
    // (the one it lays out at once must keep its lines until then: it is measured first); the
    // others are dropped, to be laid out in the new mode when next shown.
    applyWrapMode(mode);
    const QTextBlock changedFirst = document->findBlock(from);
    const QTextBlock changedLast =
        document->findBlock(qMax(0, from + charsRemoved + charsAdded - 1));
    bool changed = false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        changed = changed || block == changedFirst;
        if (!changed) {
            block.clearLayout();
            block.setLineCount(block.isVisible() ? 1 : 0);
        }
        if (block == changedLast) changed = false;
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    emit documentSizeChanged(documentSize());
    requestUpdate();
}

// Gives the document the mode without the full layout the document asks for with it.
void TextBoxLayout::applyWrapMode(QTextOption::WrapMode mode) {
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(mode);
    const QScopedValueRollback<bool> applying(applying_, true);
    document()->setDefaultTextOption(option);
    applied_ = mode;
}

}  // namespace tecloria
