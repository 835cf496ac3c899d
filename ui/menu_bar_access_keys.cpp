#include <ui/menu_bar_access_keys.h>

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

namespace tecloria {

namespace {

// The key of a caption's access key ("&Archivo": Qt::Key_A), 0 for none.
int AccessKeyOf(const QString& caption) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (mnemonic.isEmpty()) return 0;
    return mnemonic[0].key();
}

// The key a press of a letter stands for, upper case as Qt names keys; 0 for anything else.
int LetterOf(const QKeyEvent* press) {
    const Qt::KeyboardModifiers others =
        press->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier) return 0;
    const QString text = press->text();
    if (text.size() == 1 && text[0].isLetterOrNumber()) {
        return QKeySequence(text.toUpper())[0].key();
    }
    // With Alt held some platforms give no text.
    if (press->key() >= Qt::Key_A && press->key() <= Qt::Key_Z) return press->key();
    return 0;
}

}  // namespace

MenuBarAccessKeys::MenuBarAccessKeys(QMenuBar* bar) : QObject(bar), bar_(bar) {
    bar_->installEventFilter(this);
    for (QAction* item : bar_->actions()) {
        if (QMenu* menu = item->menu()) menu->installEventFilter(this);
    }
}

QList<QMenu*> MenuBarAccessKeys::menusFor(int key) const {
    QList<QMenu*> menus;
    for (QAction* item : bar_->actions()) {
        if (item->menu() != nullptr && item->isVisible() && item->isEnabled() &&
            AccessKeyOf(item->text()) == key) {
            menus << item->menu();
        }
    }
    return menus;
}

void MenuBarAccessKeys::open(QMenu* menu) { bar_->setActiveAction(menu->menuAction()); }

bool MenuBarAccessKeys::eventFilter(QObject* watched, QEvent* event) {
    // Alt+A with every menu closed: the toolkit finds two menus for it and would take turns.
    if (watched == bar_ && event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (shortcut->isAmbiguous() && shortcut->key().count() == 1) {
            const QList<QMenu*> menus = menusFor(shortcut->key()[0].key());
            if (menus.size() > 1) {
                open(menus.front());
                return true;
            }
        }
        return false;
    }
    // The key again inside an open menu that has no item of its own for it: the next menu.
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu == nullptr || event->type() != QEvent::KeyPress) return false;
    const int key = LetterOf(static_cast<QKeyEvent*>(event));
    if (key == 0) return false;
    const QList<QMenu*> menus = menusFor(key);
    if (menus.size() < 2) return false;
    for (QAction* item : menu->actions()) {
        if (item->isVisible() && item->isEnabled() && AccessKeyOf(item->text()) == key) {
            return false;  // the open menu's own item takes it
        }
    }
    // The next of them after the open menu, in the bar's order.
    const QList<QAction*> items = bar_->actions();
    const qsizetype at = items.indexOf(menu->menuAction());
    for (qsizetype step = 1; step <= items.size(); ++step) {
        QMenu* next = items[(at + step) % items.size()]->menu();
        if (next != nullptr && menus.contains(next)) {
            if (next != menu) open(next);
            return true;
        }
    }
    return false;
}

}  // namespace tecloria
