#pragma once

#include <QCoreApplication>

namespace tecloria {

// Makes the texts the toolkit itself draws (the text boxes' context menu, the scroll bars' menu,
// the message boxes' buttons) Spanish like the rest of the program, whatever the desktop's
// language: installs Qt's own Spanish catalogue, qtbase_es, from Qt's translations folder. Call
// it before the first window is built. Returns false, leaving the toolkit's English texts, when
// the catalogue is not installed.
bool InstallSpanishTranslations(QCoreApplication& app);

}  // namespace tecloria
