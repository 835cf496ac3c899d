#include <ui/launcher.h>

#include <QDesktopServices>
#include <QUrl>

namespace tecloria {

QString DesktopUrlFor(const QString& target) {
    static const QString kMailto = QStringLiteral("mailto:");
    if (target.startsWith(kMailto, Qt::CaseInsensitive)) {
        return kMailto + target.mid(kMailto.size()).trimmed();
    }
    return target.trimmed();
}

void DesktopLauncher::launch(const QString& target) {
    // QDesktopServices starts the opener (xdg-open and the like) detached; its result only says
    // whether it could be started, and a failure is deliberately ignored.
    (void)QDesktopServices::openUrl(QUrl(DesktopUrlFor(target), QUrl::StrictMode));
}

Launcher& DefaultLauncher() {
    static DesktopLauncher launcher;
    return launcher;
}

}  // namespace tecloria
