#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace tecloria {

// The busy pointer, from its creation until restore() or its end: for work on the window's
// thread that takes a noticeable time and shows no progress of its own.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { restore(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    void restore() noexcept {
        if (!shown_) return;
        shown_ = false;
        try {
            QGuiApplication::restoreOverrideCursor();
        } catch (...) {
        }
    }

private:
    bool shown_ = true;
};

}  // namespace tecloria
