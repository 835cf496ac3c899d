#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>

class QEvent;
class QWidget;

namespace tecloria {

// Keeps a window where it was put: Qt cannot ask the window manager to refuse a move, so the
// window goes back to its place whenever something moves it while it is shown.
class StaysInPlace final : public QObject {
public:
    // Keeps `window` at `home`; the filter belongs to the window and must be installed on it.
    StaysInPlace(QPoint home, QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint home_;
    bool returning_ = false;
    QElapsedTimer sinceLastReturn_;
    int returnsInARow_ = 0;
};

}  // namespace tecloria
