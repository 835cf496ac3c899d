#include <ui/main_window.h>
#include <ui/program_icon.h>
#include <ui/translations.h>

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // No display name: the toolkit would append it to every window's caption, and the captions
    // are exactly "Tecloria 1.0" and the about box's own.
    QApplication::setApplicationName(QStringLiteral("Tecloria"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.tecloria.Tecloria"));
    QApplication::setWindowIcon(tecloria::ProgramIcon());
    // Qt's own texts in Spanish too; without the catalogue they stay English and the program
    // works as before.
    tecloria::InstallSpanishTranslations(app);

    tecloria::frmmain window;
    window.show();
    return QApplication::exec();
}
