#pragma once

// Shared pieces of the window tests: a launcher that records, a watcher that answers the modal
// boxes a command opens, and short ways to reach the window's controls by their names.

#include <ui/launcher.h>
#include <ui/main_window.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

namespace tecloria::testing {

class RecordingLauncher final : public Launcher {
public:
    void launch(const QString& target) override { targets << target; }
    QStringList targets;
};

// What a message box showed.
struct SeenMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool onlyOk = false;
};

// Answers every modal box that opens while it is alive: it looks for one every few
// milliseconds, lets the test look at the window while the box is up, then closes the box as
// the user would (OK on a message box, Escape's reject on any other dialog).
class ModalWatcher {
public:
    using Inspect = std::function<void(QWidget* box)>;

    explicit ModalWatcher(Inspect inspect = {}) : inspect_(std::move(inspect)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { poll(); });
        timer_.start();
    }

    const QList<SeenMessage>& messages() const { return messages_; }
    int dialogs() const { return dialogs_; }

private:
    void poll() {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || !box->isVisible()) return;
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            const QList<QAbstractButton*> buttons = message->buttons();
            SeenMessage seen{message->windowTitle(), message->text(), message->icon(),
                             static_cast<int>(buttons.size()),
                             buttons.size() == 1 && message->button(QMessageBox::Ok) != nullptr};
            messages_ << seen;
            if (inspect_) inspect_(box);
            if (QAbstractButton* ok = message->button(QMessageBox::Ok)) {
                ok->click();
            } else {
                message->reject();
            }
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(box)) {
            ++dialogs_;
            if (inspect_) inspect_(box);
            dialog->reject();
        }
    }

    Inspect inspect_;
    QTimer timer_;
    QList<SeenMessage> messages_;
    int dialogs_ = 0;
};

// Runs `answer` once on the first modal dialog of type T that is up, from a timer of its own (so
// that what the answer opens may run an event loop of its own); the answer closes the dialog.
template <typename T>
class DialogAnswer {
public:
    explicit DialogAnswer(std::function<void(T&)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) return;
            timer_.stop();
            ++answered_;
            QTimer::singleShot(0, dialog, [this, dialog] {
                answer_(*dialog);
                // An answer cut short by a failed check must not leave the test waiting.
                if (dialog->isVisible() && QTest::currentTestFailed()) dialog->reject();
            });
        });
        timer_.start();
    }
    int answered() const { return answered_; }

private:
    std::function<void(T&)> answer_;
    QTimer timer_;
    int answered_ = 0;
};

// A control of a window (the main window or the about box) by its name.
template <typename T = QWidget>
T* Control(const QWidget& window, const QString& name) {
    T* control = window.findChild<T*>(name);
    if (control == nullptr) {
        qFatal("no control %s in %s", qPrintable(name), qPrintable(window.objectName()));
    }
    return control;
}

inline QAction* Item(const frmmain& window, const QString& name) {
    QAction* item = window.findChild<QAction*>(name);
    if (item == nullptr) qFatal("no menu item %s in the window", qPrintable(name));
    return item;
}

// A new main window, shown and active, for one test; null when it never became active.
inline std::unique_ptr<frmmain> ShowWindow(Launcher& launcher) {
    auto window = std::make_unique<frmmain>(launcher);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
    return window;
}

// The melody box (1) or the key sequence box (2).
inline QPlainTextEdit* Box(const frmmain& window, int which) {
    return Control<QPlainTextEdit>(window, which == 1 ? "Text1" : "Text2");
}

// The base of a test class that works on a main window: init() shows it with ShowWindow(),
// cleanup() drops it.
class MainWindowTestBase : public QObject {
protected:
    RecordingLauncher launcher_;
    std::unique_ptr<frmmain> window_;

    frmmain& window() { return *window_; }
    QPlainTextEdit* box(int which) { return Box(window(), which); }
};

inline QString TextOf(const frmmain& window, const char* box) {
    return Control<QPlainTextEdit>(window, box)->toPlainText();
}

inline QStringList TokensOf(const frmmain& window) {
    const QAbstractItemModel* model = Control<QListView>(window, "List1")->model();
    QStringList tokens;
    for (int row = 0; row < model->rowCount(); ++row) {
        tokens << model->data(model->index(row, 0)).toString();
    }
    return tokens;
}

// Replaces a box's text the way a paste would, '\n' between lines.
inline void SetText(const frmmain& window, const char* box, const QString& text) {
    Control<QPlainTextEdit>(window, box)->setPlainText(text);
}

// The application's font at `points` for as long as it lives; the font before comes back after.
class AtFontSize {
public:
    explicit AtFontSize(int points) : before_(QApplication::font()) {
        QFont font = before_;
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ~AtFontSize() { QApplication::setFont(before_); }
    AtFontSize(const AtFontSize&) = delete;
    AtFontSize& operator=(const AtFontSize&) = delete;

private:
    QFont before_;
};

inline bool OnRealXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Runs xdotool against the test's X server: real key presses and pointer clicks.
inline bool Xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// A real click of the pointer button (1 left, 2 middle, 3 right) at a point of a widget.
inline bool XdotoolClick(const QWidget* widget, QPoint at, int button = 1) {
    const QPoint global = widget->mapToGlobal(at);
    return Xdotool({QStringLiteral("mousemove"), QString::number(global.x()),
                    QString::number(global.y())}) &&
           (QTest::qWait(50), Xdotool({QStringLiteral("click"), QString::number(button)}));
}

// Runs the application's event loop with `step` as its first event and returns what the loop
// ended with; a loop still running after five seconds is ended with 1.
inline int RunEventLoopAfter(QObject* context, std::function<void()> step) {
    QTimer::singleShot(0, context, std::move(step));
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &guard, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    return QCoreApplication::exec();
}

inline const QString kRecognitionMessage =
    QString::fromUtf8("No se puede reconocer correctamente de la melodia!. Revísela. :(");
inline const QString kNoSelectionMessage = QStringLiteral("No hay ningun texto seleccionado");

}  // namespace tecloria::testing
