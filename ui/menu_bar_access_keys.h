#pragma once

#include <QObject>

class QEvent;
class QMenu;
class QMenuBar;

namespace tecloria {

// Access keys that two menus of a menu bar share ("&Archivo" and "&Ayuda"). Left to itself the
// toolkit opens, at each Alt+A, the one it did not open last, so Alt+A, S quits only every other
// time. Here Alt+A always opens the first of them; with a menu open, the key again (with Alt or
// without, where the open menu has no item of its own for it) moves on to the next.
class MenuBarAccessKeys final : public QObject {
public:
    // Watches `bar` and the menus it holds now.
    explicit MenuBarAccessKeys(QMenuBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The bar's menus whose access key is Alt+`key`, in order.
    QList<QMenu*> menusFor(int key) const;
    void open(QMenu* menu);

    QMenuBar* bar_;
};

}  // namespace tecloria
