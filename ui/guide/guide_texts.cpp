/*
 * Builds the Spanish press instructions from UTF-8 views and single code points, and updates
 * widgets' accessible names.
 */
#include <guide/guide_steps.h>
#include <ui/guide/guide_texts.h>

#include <QWidget>

namespace tecloria {

QString FromUtf8(std::string_view utf8) {
    // The length is passed because a string_view need not end in a null.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString KeyText(char32_t key) { return QString::fromUcs4(&key, 1); }

QString PressInstruction(const guide::Press& press) {
    const QString key = KeyText(press.key);
    const QString function = FromUtf8(guide::KeyFunction(press.key));
    if (press.longPress) {
        return QStringLiteral("mantenga pulsada la %1 (%2 con puntillo)").arg(key, function);
    }
    return QStringLiteral("pulse la %1 (%2)").arg(key, function);
}

void Announce(QWidget* widget, const QString& name) {
    // Skipping an equal name keeps a refresh with unchanged text from being announced again.
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

}  // namespace tecloria
