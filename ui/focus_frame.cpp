#include <ui/focus_frame.h>

#include <QEvent>
#include <QFrame>
#include <QObject>
#include <QPalette>
#include <QWidget>

namespace tecloria {

namespace {

class FocusFrame final : public QObject {
public:
    explicit FocusFrame(QFrame* frame) : QObject(frame), frame_(frame) {
        // A plain panel is drawn in the text colour of windows; a frame's own text is drawn in
        // other colours (Text for a text box), so this colour serves the focus border alone.
        // The controls inside the frame (a text box's scroll bars draw their arrows in it) keep
        // the colour they have.
        for (QWidget* inside : frame->findChildren<QWidget*>()) {
            QPalette own = inside->palette();
            own.setColor(QPalette::WindowText, own.color(QPalette::WindowText));
            inside->setPalette(own);
        }
        QPalette palette = frame->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
        frame->setPalette(palette);
        frame->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A frame that is being destroyed loses its focus once its QFrame part is gone; it is
        // then only a QWidget, and its border is no longer ours to change.
        if (watched != frame_ || qobject_cast<QFrame*>(watched) == nullptr) return false;
        if (event->type() == QEvent::FocusIn && !focused_) {
            restingStyle_ = frame_->frameStyle();
            restingLineWidth_ = frame_->lineWidth();
            const int width = frame_->frameWidth();
            frame_->setFrameStyle(QFrame::Panel | QFrame::Plain);
            frame_->setLineWidth(width);
            focused_ = true;
        } else if (event->type() == QEvent::FocusOut && focused_) {
            frame_->setFrameStyle(restingStyle_);
            frame_->setLineWidth(restingLineWidth_);
            focused_ = false;
        }
        return false;
    }

private:
    QFrame* frame_;
    bool focused_ = false;
    int restingStyle_ = 0;
    int restingLineWidth_ = 0;
};

}  // namespace

void ShowFocusOnFrame(QFrame* frame) { new FocusFrame(frame); }

}  // namespace tecloria
