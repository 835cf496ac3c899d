#include <ui/about/about_box.h>
#include <ui/about/about_box_accessible.h>

#include <QAccessibleWidget>
#include <QLabel>
#include <QList>
#include <QStringList>

namespace tecloria {

namespace {

// The box as a screen reader meets it: every control but the etched rule, which is decoration.
class AccessibleAboutBox final : public QAccessibleWidget {
public:
    explicit AccessibleAboutBox(QWidget* box) : QAccessibleWidget(box, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(shownChildren().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> children = shownChildren();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(shownChildren().indexOf(child));
    }

private:
    QList<QAccessibleInterface*> shownChildren() const;
};

// The etched rule: reported as an invisible separator, and left out of the box's children.
class HiddenFromReaders final : public QAccessibleWidget {
public:
    explicit HiddenFromReaders(QWidget* rule) : QAccessibleWidget(rule, QAccessible::Separator) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

QList<QAccessibleInterface*> AccessibleAboutBox::shownChildren() const {
    QList<QAccessibleInterface*> children;
    for (int index = 0; index < QAccessibleWidget::childCount(); ++index) {
        QAccessibleInterface* child = QAccessibleWidget::child(index);
        if (child != nullptr && dynamic_cast<HiddenFromReaders*>(child) == nullptr) {
            children << child;
        }
    }
    return children;
}

}  // namespace

// A link as a screen reader meets it: a link, not plain text, whose one action (press) opens it
// as a click does. It takes no focus: the box's focus stays on its button and its picture.
class AccessibleLink final : public QAccessibleWidget {
public:
    explicit AccessibleLink(QWidget* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override {
        if (action != pressAction() || !widget()->isEnabled()) return;
        if (auto* box = qobject_cast<frmAbout*>(widget()->parentWidget())) box->openLink(widget());
    }
};

QAccessibleInterface* AboutBoxAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String(frmAbout::staticMetaObject.className())) {
        return new AccessibleAboutBox(static_cast<QWidget*>(object));
    }
    if (key != QLatin1String("QLabel") || qobject_cast<frmAbout*>(object->parent()) == nullptr) {
        return nullptr;
    }
    auto* label = static_cast<QLabel*>(object);
    const QString name = label->objectName();
    if (name == QLatin1String("Label1") || name == QLatin1String("Label4")) {
        return new AccessibleLink(label);
    }
    if (name == QLatin1String("Image1")) return new HiddenFromReaders(label);
    return nullptr;
}

}  // namespace tecloria
