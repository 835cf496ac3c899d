// The texts the toolkit draws are Spanish whatever the desktop's language (the test runs under
// LANG=C and under LANG=es_ES.UTF-8): the text boxes' context menu, the scroll bars' menu and the
// message box's button, each read off the menu or box as it is shown to the user.

#include <ui/main_window.h>
#include <ui/translations.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <memory>

#include "window_test_support.h"

using namespace tecloria;
using namespace tecloria::testing;

namespace {

// What a menu item says: its caption without the access key mark, and the keys shown after the
// tab, if any.
struct ItemText {
    QString caption;
    QString keys;
};

ItemText Split(const QString& text) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    QString caption = tab < 0 ? text : text.left(tab);
    caption.remove(QLatin1Char('&'));
    return {caption, tab < 0 ? QString() : text.mid(tab + 1)};
}

// Opens `target`'s context menu as a right click at `at` does, and returns its items (separators
// left out) once the menu is up; the menu is then closed.
QList<ItemText> ContextMenuOf(QWidget* target, QPoint at) {
    QList<ItemText> items;
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible()) return;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) items << Split(action->text());
        }
        seen = true;
        menu->close();
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    // A scroll bar's menu runs its own loop until it closes; a text box's stays up after the
    // event is handled.
    QApplication::sendEvent(target, &event);
    if (!QTest::qWaitFor([&] { return seen; }))
        qWarning("no context menu opened on %s", qPrintable(target->objectName()));
    return items;
}

QStringList CaptionsOf(const QList<ItemText>& items) {
    QStringList captions;
    for (const ItemText& item : items) captions << item.caption;
    return captions;
}

// The toolkit's English names of keys and modifiers, which the shown shortcuts must not use.
const QStringList kEnglishKeyNames = {QStringLiteral("Ctrl"), QStringLiteral("Shift"),
                                      QStringLiteral("Del"), QStringLiteral("Ins")};

}  // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private:
    RecordingLauncher launcher_;
    std::unique_ptr<frmmain> window_;

    QPlainTextEdit* box(const char* name) { return Control<QPlainTextEdit>(*window_, name); }

private slots:
    void initTestCase() {
        // The run really is under the desktop language it is meant for.
        QCOMPARE(QLocale::system().name(), qEnvironmentVariable("TECLORIA_TEST_LOCALE"));
        // As the program does, before the first window.
        QVERIFY(InstallSpanishTranslations(*qApp));
    }

    void init() {
        window_ = std::make_unique<frmmain>(launcher_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        SetText(*window_, "Text1", QStringLiteral("8c1 8d1 8e1"));
        SetText(*window_, "Text2", QStringLiteral("1 8 2 3"));
    }

    void cleanup() { window_.reset(); }

    void textBoxContextMenu_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("melody box") << "Text1";
        QTest::newRow("key box") << "Text2";
    }

    void textBoxContextMenu() {
        QFETCH(QString, box);
        QPlainTextEdit* edit = this->box(qPrintable(box));
        const QList<ItemText> items = ContextMenuOf(edit->viewport(), QPoint(10, 10));
        QCOMPARE(CaptionsOf(items),
                 QStringList({QStringLiteral("Deshacer"), QStringLiteral("Rehacer"),
                              QStringLiteral("Cortar"), QStringLiteral("Copiar"),
                              QStringLiteral("Pegar"), QStringLiteral("Borrar"),
                              QStringLiteral("Seleccionar todo")}));
        for (const ItemText& item : items) {
            for (const QString& english : kEnglishKeyNames) {
                QVERIFY2(!item.keys.contains(english),
                         qPrintable(item.caption + QStringLiteral(": ") + item.keys));
            }
        }
    }

    void scrollBarContextMenu() {
        QScrollBar* bar = box("Text1")->verticalScrollBar();
        const QList<ItemText> items = ContextMenuOf(bar, QPoint(bar->width() / 2, 10));
        QCOMPARE(CaptionsOf(items),
                 QStringList({QString::fromUtf8("Desplazar hasta aquí"),
                              QStringLiteral("Parte superior"), QStringLiteral("Parte inferior"),
                              QString::fromUtf8("Una página hacia arriba"),
                              QString::fromUtf8("Una página hacia abajo"),
                              QStringLiteral("Desplazar hacia arriba"),
                              QStringLiteral("Desplazar hacia abajo")}));
    }

    void messageBoxButton() {
        QStringList buttons;
        ModalWatcher watcher([&](QWidget* shown) {
            for (const QAbstractButton* button : qobject_cast<QMessageBox*>(shown)->buttons()) {
                buttons << button->text();
            }
        });
        SetText(*window_, "Text1", QStringLiteral("8x1"));
        Item(*window_, QStringLiteral("mnutoolsconvert"))->trigger();
        QCOMPARE(watcher.messages().size(), 1);
        QCOMPARE(buttons, QStringList(QStringLiteral("Aceptar")));
    }
};

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
