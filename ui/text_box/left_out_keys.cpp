#include <sound/sounding_tokens.h>
#include <ui/text_box/box_marks.h>
#include <ui/text_box/left_out_keys.h>
#include <ui/text_box/text_box.h>

#include <QPalette>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTimer>

namespace tecloria {

LeftOutKeys::LeftOutKeys(TextBox* keyBox, BoxMarks* marks)
    : QObject(keyBox), box_(keyBox), marks_(marks) {
    // The grey goes just after the change, not while the document tells of it: a box emptied
    // at once (TextBox::rewrite) tells in the middle of its clearing, when the marks' cursors
    // must not go. Keys shown again before then keep their own grey.
    connect(box_->document(), &QTextDocument::contentsChanged, this, [this] {
        if (stale_) return;
        stale_ = true;
        QTimer::singleShot(0, this, [this] {
            if (!stale_) return;
            stale_ = false;
            marks_->clear(BoxMarks::Layer::LeftOut);
        });
    });
}

void LeftOutKeys::show(const conversion::ConversionResult& result) {
    stale_ = false;
    marks_->clear(BoxMarks::Layer::LeftOut);
    const std::optional<std::size_t> start = sound::KeysLeftOutFrom(result.tokenKeys);
    // The box holds the keys as they are, one character for each: their places are the box's.
    const int end = box_->document()->characterCount() - 1;
    if (!start || static_cast<qsizetype>(*start) >= end) return;
    QTextCharFormat greyed;
    greyed.setForeground(box_->palette().color(QPalette::Disabled, QPalette::Text));
    marks_->markInPlace(BoxMarks::Layer::LeftOut, static_cast<int>(*start), end, greyed);
}

}  // namespace tecloria
