#pragma once

#include <QIcon>

namespace tecloria {

// The program icon (a tilted mobile phone, yellow with a green display) at 32 x 32 and
// 64 x 64 pixels, made from pixels built into the program: no image file is read for it.
QIcon ProgramIcon();

}  // namespace tecloria
