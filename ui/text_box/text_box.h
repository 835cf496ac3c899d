#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <string>

class QMimeData;

namespace tecloria {

// The windows' plain text boxes (`Text1`, `Text2` ...), with the operations the commands need
// on them. They take only text, from every way in: the paste keys, a middle click (the X
// selection), a drop and the box's own context menu.
//
// Qt's own reading of pasted data crashes on a data object without any format, which is what
// the clipboard and the X selection hand over while no program owns them. These boxes read the
// text themselves: no data, or data without text, inserts the empty text, so a paste key then
// replaces the selection by nothing, as the Paste command does with an empty clipboard. A drop
// without text is refused; a middle click without text leaves the text as it was. A file dropped
// on a box is no text either: the box leaves it to its window, which opens it as a tune.
//
// Long lines stay quick: the document's layout is a TextBoxLayout (see there), and the text is
// drawn without the text shaper where its script does not need it.
class TextBox : public QPlainTextEdit {
public:
    // When the box takes the font it lays long lines out with. Finding that font is a font lookup
    // of its own, a part of the start-up the window can do without: the main window's boxes,
    // empty when it opens, take it with their first text (the first key typed, a paste or drop,
    // an input method's text, a text the program writes). A box that got its text some other way
    // (setPlainText) still shows it right, only laid out slower.
    enum class LongLineFont { AtOnce, WithFirstText };

    explicit TextBox(QWidget* parent = nullptr, LongLineFont when = LongLineFont::AtOnce);

    // The box's text with its lines joined by CR LF, as the conversion reads line breaks.
    std::u32string melodyText() const;
    // The selection as the clipboard should get it: line breaks as '\n'.
    QString selectedText() const;

    // Replaces the whole text as one edit, so that Ctrl+Z brings the old text back.
    void replaceText(const QString& text);
    // Replaces the whole text with the history started afresh: for a box the program fills, whose
    // earlier texts are of no use to undo and would make the history grow with every fill.
    void rewrite(const QString& text);
    // Types `text` over the selection (or at the caret) as one edit, and shows the caret.
    void insertText(const QString& text);

    // The edit commands on the system clipboard. With nothing selected, copying and cutting put
    // the empty text there (QPlainTextEdit::copy() would leave the clipboard as it was); pasting
    // a clipboard without text deletes the selection.
    void copyToClipboard() const;
    void cutToClipboard();
    void pasteFromClipboard();

    // Scrolls so that the text from `start` to `end` is in view, leaving the caret where it is.
    void showWithoutCaret(int start, int end);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    // The paste keys read the clipboard (Ctrl+Shift+Insert: the X selection) here, so that they
    // act the same whether or not the platform has a data object to hand over.
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void useLongLineFont();

    bool longLineFont_ = false;
};

}  // namespace tecloria
