#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace tecloria {

// The about box as a screen reader meets it, for QAccessible::installFactory: the box without
// its etched rule, which is decoration, and the two addresses as links whose one action (press)
// opens them as a click does.
QAccessibleInterface* AboutBoxAccessible(const QString& key, QObject* object);

}  // namespace tecloria
