#include <guide/guide_steps.h>
#include <ui/box_marks.h>
#include <ui/guide_link.h>
#include <ui/guide_window.h>
#include <ui/text_box.h>

#include <QColor>
#include <QPalette>
#include <QScreen>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace tecloria {

GuideLink::GuideLink(QWidget* window, TextBox* melodyBox, BoxMarks* melodyMarks, TextBox* keyBox,
                     BoxMarks* keyMarks)
    : QObject(window),
      window_(window),
      melodyBox_(melodyBox),
      melodyMarks_(melodyMarks),
      keyBox_(keyBox),
      keyMarks_(keyMarks) {
    // Any change to a box's text may part it from the melody the guide follows.
    connect(melodyBox_->document(), &QTextDocument::contentsChanged, this,
            [this] { melodyChanged_ = true; });
    connect(keyBox_->document(), &QTextDocument::contentsChanged, this,
            [this] { keysChanged_ = true; });
}

void GuideLink::open(conversion::ConversionResult result) {
    melodyText_ = melodyBox_->document()->toRawText();
    keyText_ = keyBox_->document()->toRawText();
    melodyChanged_ = keysChanged_ = false;
    melodyHoldsGuide_ = keysHoldGuide_ = true;
    tokens_ = TokenPlaces(melodyText_);

    const bool opening = guide_ == nullptr || !guide_->isVisible();
    if (guide_ == nullptr) {
        guide_ = new frmGuide(window_);
        connect(guide_, &frmGuide::positionChanged, this, &GuideLink::updateMarks);
        connect(guide_, &frmGuide::closed, this, [this] {
            open_ = false;
            updateMarks();
        });
        connect(guide_, &frmGuide::stepEntered, this,
                [this](const composer::Symbol& symbol, std::size_t step) {
                    std::optional<TokenPlace> where;
                    const std::size_t token = guide_->steps().step(step).token;
                    if (melodyBoxHoldsGuide() && token < tokens_.size()) where = tokens_[token];
                    emit noteEntered(symbol, where);
                });
    }
    guide_->setSoundAvailable(soundAvailable_);
    guide_->setMelody(std::move(result));
    if (opening) place();
    open_ = true;
    guide_->show();
    guide_->raise();
    guide_->activateWindow();
    updateMarks();
}

void GuideLink::setSoundAvailable(bool available) {
    soundAvailable_ = available;
    if (guide_ != nullptr) guide_->setSoundAvailable(available);
}

// Beside the main window, on its right where the screen has room, else on its left.
void GuideLink::place() {
    const QRect main = window_->frameGeometry();
    // Its whole size, not the part of the screen adjustSize() would allow it: at a large font
    // a squeezed guide would cut its texts.
    QSize inner = guide_->sizeHint();
    if (const QScreen* screen = window_->screen()) {
        inner = inner.boundedTo(screen->availableGeometry().size());
    }
    guide_->resize(inner);
    // The guide's frame is not known before it is shown: take the main window's as a measure.
    const QSize size = inner + (main.size() - window_->geometry().size());
    constexpr int kGap = 8;
    int x = main.right() + 1 + kGap;
    int y = main.top();
    if (const QScreen* screen = window_->screen()) {
        const QRect available = screen->availableGeometry();
        if (x + size.width() > available.right() + 1) {
            const int left = main.left() - kGap - size.width();
            // Where neither side has room, the side with more of it.
            if (left >= available.left() ||
                main.left() - available.left() > available.right() - main.right()) {
                x = left;
            }
        }
        x = std::clamp(x, available.left(),
                       std::max(available.left(), available.right() + 1 - size.width()));
        y = std::clamp(y, available.top(),
                       std::max(available.top(), available.bottom() + 1 - size.height()));
    }
    guide_->move(x, y);
}

bool GuideLink::melodyBoxHoldsGuide() {
    if (melodyChanged_) {
        melodyHoldsGuide_ = melodyBox_->document()->toRawText() == melodyText_;
        melodyChanged_ = false;
    }
    return melodyHoldsGuide_;
}

bool GuideLink::keyBoxHoldsGuide() {
    if (keysChanged_) {
        keysHoldGuide_ = keyBox_->document()->toRawText() == keyText_;
        keysChanged_ = false;
    }
    return keysHoldGuide_;
}

// The marks in the box's highlight colour, half seen through.
void GuideLink::updateMarks() {
    bool melodyMarked = false;
    bool keysMarked = false;
    if (guide_ != nullptr && open_ && !guide_->steps().empty()) {
        const guide::GuideSteps& steps = guide_->steps();
        const std::size_t token = steps.step(guide_->currentStep()).token;
        const auto markIn = [](TextBox* box, BoxMarks* marks, int from, int to) {
            QColor colour = box->palette().color(QPalette::Highlight);
            colour.setAlpha(90);
            QTextCharFormat format;
            format.setBackground(colour);
            marks->mark(BoxMarks::Layer::Guide, from, to, format);
        };
        if (melodyBoxHoldsGuide() && token < tokens_.size()) {
            markIn(melodyBox_, melodyMarks_, tokens_[token].start, tokens_[token].end());
            melodyMarked = true;
        }
        const conversion::KeySpan keys = steps.keysOfToken(token);
        if (keyBoxHoldsGuide() && keys.end > keys.begin) {
            // The keys without the space after the last of them.
            markIn(keyBox_, keyMarks_, static_cast<int>(keys.begin),
                   static_cast<int>(keys.end - 1));
            keysMarked = true;
        }
    }
    if (!melodyMarked) melodyMarks_->clear(BoxMarks::Layer::Guide);
    if (!keysMarked) keyMarks_->clear(BoxMarks::Layer::Guide);
}

}  // namespace tecloria
