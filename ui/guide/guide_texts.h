#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace tecloria {

namespace guide {
struct Press;
}

// The texts the key guide and its keypad show, made from the guide library's UTF-8 texts.
QString FromUtf8(std::string_view utf8);
QString KeyText(char32_t key);
// "pulse la 8 (más corta)", "mantenga pulsada la 2 (re con puntillo)"
QString PressInstruction(const guide::Press& press);

// Gives a control its new accessible name; the widget tells screen readers with a NameChanged
// event (QAccessible::updateAccessibility), so a reader announces it.
void Announce(QWidget* widget, const QString& name);

}  // namespace tecloria
