#include <ui/translations.h>

#include <QLibraryInfo>
#include <QTranslator>

namespace tecloria {

bool InstallSpanishTranslations(QCoreApplication& app) {
    // The application owns the catalogue, so it stays loaded as long as any window can ask it.
    auto* catalogue = new QTranslator(&app);
    if (!catalogue->load(QStringLiteral("qtbase_es"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalogue;
        return false;
    }
    return QCoreApplication::installTranslator(catalogue);
}

}  // namespace tecloria
