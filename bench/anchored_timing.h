#pragma once

// Window benchmarks that time the program side by side with a bare Qt box doing the same thing in
// the same run (the anchor), so that a busy or quiet machine changes both alike: each iteration
// times the program's step, then the anchor's, and the run reports the program's median as its
// time, `anchor_ms` the anchor's median and `ratio` the one over the other.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSize>
#include <QString>
#include <QTextDocument>
#include <QTextOption>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

namespace tecloria::bench {

// Seconds that `step` takes.
inline double SecondsOf(const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One side of a comparison: what goes before the timed step (not timed), and the step.
struct Side {
    std::function<void()> prepare;
    std::function<void()> step;
};

// Times `program` and `anchor` one after the other in every iteration (benchmarks using it are
// registered with UseManualTime()).
inline void TimeAgainstAnchor(benchmark::State& state, const Side& program, const Side& anchor) {
    std::vector<double> programTimes;
    std::vector<double> anchorTimes;
    for (auto _ : state) {
        program.prepare();
        const double seconds = SecondsOf(program.step);
        anchor.prepare();
        anchorTimes.push_back(SecondsOf(anchor.step));
        programTimes.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    const double programMedian = Median(programTimes);
    const double anchorMedian = Median(anchorTimes);
    state.counters["median_ms"] = programMedian * 1e3;
    state.counters["anchor_ms"] = anchorMedian * 1e3;
    state.counters["ratio"] = anchorMedian > 0 ? programMedian / anchorMedian : 0;
}

// A plain QPlainTextEdit in a window of its own, set up as the program's boxes are (wrapped at
// its width, at word boundaries or anywhere, left to right) and as large as `like`.
class BareBox {
public:
    explicit BareBox(const QWidget* like) : BareBox(like->size()) {}
    explicit BareBox(QSize size) {
        box_.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box_.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        box_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QTextOption direction = box_.document()->defaultTextOption();
        direction.setTextDirection(Qt::LeftToRight);
        box_.document()->setDefaultTextOption(direction);
        box_.resize(size);
        box_.show();
        QApplication::processEvents();
    }
    QPlainTextEdit& box() { return box_; }

private:
    QPlainTextEdit box_;
};

// Gives `box` the keyboard, as a click into it would.
inline void Focus(QWidget* box) {
    box->window()->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

// A key pressed and let go in `box`, its effect painted: the time a user waits for the key.
inline void PressAndPaint(QWidget* box, int key, Qt::KeyboardModifiers modifiers,
                          const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(box, &release);
    QApplication::processEvents();
    box->window()->repaint();
}

}  // namespace tecloria::bench
