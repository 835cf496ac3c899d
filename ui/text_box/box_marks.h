#pragma once

#include <QList>
#include <QObject>
#include <QTextCharFormat>
#include <QTextEdit>
#include <array>
#include <cstddef>

namespace tecloria {

class TextBox;

// The marks the program lays over a text box without touching its text, caret or selection:
// one layer for each thing shown (what the phone will not keep, the token being heard, the
// guide's current step), drawn together as the box's extra selections, later layers over
// earlier ones.
class BoxMarks final : public QObject {
public:
    enum class Layer : std::size_t { LeftOut, Heard, Guide };

    explicit BoxMarks(TextBox* box);

    // Marks [from, to) of the box in `layer`, in place of what the layer held, and scrolls the
    // mark into view (the caret stays where it is).
    void mark(Layer layer, int from, int to, const QTextCharFormat& format);
    // The same without scrolling.
    void markInPlace(Layer layer, int from, int to, const QTextCharFormat& format);
    void clear(Layer layer);
    bool isEmpty(Layer layer) const { return layers_[static_cast<std::size_t>(layer)].isEmpty(); }

private:
    void refresh();

    TextBox* box_;
    std::array<QList<QTextEdit::ExtraSelection>, 3> layers_;
};

}  // namespace tecloria
