#pragma once

#include <QString>

namespace tecloria {

// Hands a target (a web address, or "mailto: " and a mail address) to the desktop's opener.
// Tests replace it with a recorder.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual void launch(const QString& target) = 0;
};

// Opens the target with the desktop's opener, never through a shell and without waiting.
// A failure to open is ignored.
class DesktopLauncher final : public Launcher {
public:
    void launch(const QString& target) override;
};

// The launcher the windows use unless they are given another one.
Launcher& DefaultLauncher();

// The one way the windows reach the launcher: the target text exactly as the window forms it.
inline void OpenExternal(Launcher& launcher, const QString& target) { launcher.launch(target); }

// The URL the desktop opener gets for a target: the blank after "mailto:" is dropped so that
// the mail program is addressed to the mail address itself.
QString DesktopUrlFor(const QString& target);

}  // namespace tecloria
