#pragma once

#include <QPlainTextEdit>

class QMimeData;

namespace tecloria {

// The window's plain text boxes (`Text1`, `Text2`). They take only text, from every way in: the
// paste keys, a middle click (the X selection), a drop and the box's own context menu.
//
// Qt's own reading of pasted data crashes on a data object without any format, which is what
// the clipboard and the X selection hand over while no program owns them. These boxes read the
// text themselves: no data, or data without text, inserts the empty text, so a paste key then
// replaces the selection by nothing, as the Paste command does with an empty clipboard. A drop
// without text is refused; a middle click without text leaves the text as it was.
//
// Long lines stay quick: the document's layout is a TextBoxLayout (see there), and the text is
// drawn without the text shaper where its script does not need it.
class TextBox : public QPlainTextEdit {
public:
    explicit TextBox(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    // The paste keys read the clipboard (Ctrl+Shift+Insert: the X selection) here, so that they
    // act the same whether or not the platform has a data object to hand over.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tecloria
