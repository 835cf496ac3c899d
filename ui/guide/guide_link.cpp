#include <guide/guide_steps.h>
#include <ui/guide/guide_link.h>
#include <ui/guide/guide_window.h>
#include <ui/text_box/box_marks.h>
#include <ui/text_box/text_box.h>

#include <QColor>
#include <QEvent>
#include <QPalette>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <cmath>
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
        guide_->installEventFilter(this);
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

namespace {

constexpr int kGap = 8;  // between the two windows

// Where a window of frame size `size` goes on one side of `main` inside `screen`, or nothing when
// it does not fit there whole. Along the side it lines up with the main window's top or left
// edge as far as the screen allows.
std::optional<QRect> Beside(const QRect& main, QSize size, const QRect& screen, int side) {
    const auto along = [](int at, int length, int from, int room) {
        return std::clamp(at, from, std::max(from, from + room - length));
    };
    QRect place(QPoint(), size);
    switch (side) {
        case 0:  // right
            place.moveTo(main.right() + 1 + kGap,
                         along(main.top(), size.height(), screen.top(), screen.height()));
            break;
        case 1:  // left
            place.moveTo(main.left() - kGap - size.width(),
                         along(main.top(), size.height(), screen.top(), screen.height()));
            break;
        case 2:  // below
            place.moveTo(along(main.left(), size.width(), screen.left(), screen.width()),
                         main.bottom() + 1 + kGap);
            break;
        default:  // above
            place.moveTo(along(main.left(), size.width(), screen.left(), screen.width()),
                         main.top() - kGap - size.height());
            break;
    }
    if (!screen.contains(place)) return std::nullopt;
    return place;
}

struct Arrangement {
    QPoint main;  // where the main window's frame goes
    QRect guide;  // the guide's frame
};

// The main window and the guide side by side (`across`) or one above the other, as far to the
// main window's present place as the screen lets them be; the guide gets what room there is
// beside the main window, up to `wanted`.
Arrangement Pair(const QRect& main, QSize wanted, const QRect& screen, bool across) {
    Arrangement pair;
    if (across) {
        const int width = std::min(wanted.width(), screen.width() - main.width() - kGap);
        const int total = main.width() + kGap + width;
        // Keep the side the main window is nearer to.
        const bool guideRight = main.center().x() <= screen.center().x();
        const int left =
            std::clamp(guideRight ? main.left() : main.right() + 1 - total, screen.left(),
                       std::max(screen.left(), screen.right() + 1 - total));
        const int top = std::clamp(main.top(), screen.top(),
                                   std::max(screen.top(), screen.bottom() + 1 - main.height()));
        const int height = std::min(wanted.height(), screen.height());
        const int guideTop =
            std::clamp(top, screen.top(), std::max(screen.top(), screen.bottom() + 1 - height));
        pair.main = QPoint(guideRight ? left : left + width + kGap, top);
        pair.guide = QRect(guideRight ? left + main.width() + kGap : left, guideTop, width, height);
    } else {
        const int height = std::min(wanted.height(), screen.height() - main.height() - kGap);
        const int total = main.height() + kGap + height;
        const bool guideBelow = main.center().y() <= screen.center().y();
        const int top =
            std::clamp(guideBelow ? main.top() : main.bottom() + 1 - total, screen.top(),
                       std::max(screen.top(), screen.bottom() + 1 - total));
        const int left = std::clamp(main.left(), screen.left(),
                                    std::max(screen.left(), screen.right() + 1 - main.width()));
        const int width = std::min(wanted.width(), screen.width());
        const int guideLeft =
            std::clamp(left, screen.left(), std::max(screen.left(), screen.right() + 1 - width));
        pair.main = QPoint(left, guideBelow ? top : top + height + kGap);
        pair.guide = QRect(guideLeft, guideBelow ? top + main.height() + kGap : top, width, height);
    }
    return pair;
}

}  // namespace

// Beside the main window, whole, on the first side with room: right, left, below, above. Where
// no side has room the main window moves over to make it; where the screen is too small even
// for that, the guide turns compact (smaller keys, a step title that wraps) and tries again, and
// at last takes the room beside or below the main window, whichever shows more of it, and
// scrolls. The guide never covers the marks it exists to show.
void GuideLink::place() {
    placing_ = true;
    const auto placed = qScopeGuard([this] { placing_ = false; });
    const QRect main = window_->frameGeometry();
    const QScreen* screen = window_->screen();
    if (screen == nullptr) {
        guide_->setCompact(false);
        guide_->resize(guide_->sizeHint());
        guide_->move(main.right() + 1 + kGap, main.top());
        return;
    }
    const QRect available = screen->availableGeometry();
    // The guide's frame is not known before it is shown: take the main window's as a measure.
    const QSize frame = main.size() - window_->geometry().size();
    // A window scaled by a fraction (1.5 at 144 dpi) may come out a point smaller than asked, and
    // a guide a point too small scrolls: it asks for a point more.
    const qreal ratio = screen->devicePixelRatio();
    const QSize rounding = ratio != std::floor(ratio) ? QSize(1, 1) : QSize(0, 0);

    // Where the guide goes at its present size, and whether it gets the whole of it.
    const auto arrange = [&](QSize wanted) {
        Arrangement chosen{main.topLeft(), {}};
        for (int side = 0; side < 4 && chosen.guide.isNull(); ++side) {
            if (const std::optional<QRect> place = Beside(main, wanted, available, side)) {
                chosen.guide = *place;
            }
        }
        if (chosen.guide.isNull()) {
            const Arrangement across = Pair(main, wanted, available, true);
            const Arrangement above = Pair(main, wanted, available, false);
            const auto shown = [](const QRect& guide) {
                return std::max(guide.width(), 0) * std::max(guide.height(), 0);
            };
            chosen = shown(across.guide) >= shown(above.guide) ? across : above;
        }
        const bool whole =
            chosen.guide.width() >= wanted.width() && chosen.guide.height() >= wanted.height();
        return std::pair{chosen, whole};
    };

    // Its whole size, not the part of the screen adjustSize() would allow it: at a large font
    // a squeezed guide would cut its texts.
    guide_->setCompact(false);
    const QSize full = guide_->sizeHint() + frame + rounding;
    auto [chosen, whole] = arrange(full);
    if (!whole) {
        // Compact, it takes all the room there is up to its whole width: the wider, the fewer
        // lines the step's texts wrap to. Its height is the one at its narrowest, with room for a
        // scroll bar should it still have to scroll one way.
        guide_->setCompact(true);
        const int bar = guide_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, guide_);
        const QSize compact = guide_->sizeHint() + frame + rounding + QSize(bar, bar);
        chosen = arrange({std::max(full.width(), compact.width()), compact.height()}).first;
    }
    if (chosen.main != main.topLeft()) window_->move(chosen.main);
    guide_->resize(chosen.guide.size() - frame);
    guide_->move(chosen.guide.topLeft());
}

// A guide that grows to a longer step title while it is open moves out of the main window's way.
bool GuideLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == guide_ && event->type() == QEvent::Resize && !placing_ && guide_->isVisible() &&
        guide_->frameGeometry().intersects(window_->frameGeometry())) {
        place();
    }
    return QObject::eventFilter(watched, event);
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
