#include <ui/about/stays_in_place.h>

#include <QEvent>
#include <QMoveEvent>
#include <QRect>
#include <QWidget>

namespace tecloria {

StaysInPlace::StaysInPlace(QPoint home, QWidget* window) : QObject(window), home_(home) {}

bool StaysInPlace::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Move) return false;
    auto* window = static_cast<QWidget*>(watched);
    const QPoint to = static_cast<QMoveEvent*>(event)->pos();
    if (!window->isVisible() || returning_ || to == home_) return false;
    // A window manager that insists on its own place would answer every return with another
    // move; after a few returns in quick succession the window stays where it was put.
    if (!sinceLastReturn_.isValid() || sinceLastReturn_.elapsed() > 1000) returnsInARow_ = 0;
    if (++returnsInARow_ > 3) {
        home_ = to;
        return false;
    }
    sinceLastReturn_.start();
    returning_ = true;
    window->setGeometry(QRect(home_, window->size()));
    returning_ = false;
    return false;
}

}  // namespace tecloria
