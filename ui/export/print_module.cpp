/*
 * Loads the print module on demand and hands out its entry function, which is cached once found. A
 * path given to setPath() goes before the one built from the program's folder, and no longer
 * matters after entry() has succeeded.
 */
#include <ui/build_config.h>
#include <ui/export/print_module.h>

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace tecloria {

namespace {

QString& OtherPath() {
    static QString path;
    return path;
}

}  // namespace

QString PrintModule::path() {
    if (!OtherPath().isEmpty()) return OtherPath();
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QString::fromUtf8(build::kPrintModuleFromProgram));
}

void PrintModule::setPath(const QString& path) { OtherPath() = path; }

PrintSheetFunction PrintModule::entry(QString* error) {
    static QLibrary library;
    static PrintSheetFunction function = nullptr;
    if (function != nullptr) return function;
    library.setFileName(path());
    // Makes unresolved symbols fail the load here, where an error can be shown, and not in the
    // middle of printing.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    // resolve() loads the library if needed. A failure leaves `function` null, so the next call
    // tries again.
    function = reinterpret_cast<PrintSheetFunction>(library.resolve(kPrintSheetEntry));
    if (function == nullptr && error != nullptr) {
        *error = QStringLiteral(
                     "No se puede imprimir: falta una parte de Tecloria, el módulo de "
                     "impresión (%1). Vuelva a instalar el programa.")
                     .arg(QDir::toNativeSeparators(library.fileName()));
    }
    return function;
}

}  // namespace tecloria
