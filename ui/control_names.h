#pragma once

#include <QString>
#include <QWidget>

namespace tecloria {

// Gives a control the name the window and its tests find it by, and the name and description a
// screen reader announces.
inline void NameControl(QWidget* control, const QString& objectName, const QString& accessibleName,
                        const QString& accessibleDescription) {
    control->setObjectName(objectName);
    control->setAccessibleName(accessibleName);
    control->setAccessibleDescription(accessibleDescription);
}

}  // namespace tecloria
