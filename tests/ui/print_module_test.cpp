// The print module is loaded only when a key sheet is printed: the program finds it where it was
// built, as it finds it where it is installed, and a missing module is said in a message, with no
// preview and nothing printed.

#include <conversion/melody_conversion.h>
#include <ui/build_config.h>
#include <ui/export/melody_exporter.h>
#include <ui/export/print_module.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "window_test_support.h"

using tecloria::MelodyExporter;
using tecloria::PrintModule;
using tecloria::testing::ModalWatcher;

class PrintModuleTest : public QObject {
    Q_OBJECT

private slots:
    // The built program looks for its module exactly where the build put it.
    void theProgramFindsTheModuleBuiltBesideIt() {
        const QString program = QStringLiteral(TECLORIA_PROGRAM);
        const QString expected =
            QDir::cleanPath(QFileInfo(program).absolutePath() + QLatin1Char('/') +
                            QString::fromUtf8(tecloria::build::kPrintModuleFromProgram));
        QCOMPARE(expected, QFileInfo(QStringLiteral(TECLORIA_PRINT_MODULE)).absoluteFilePath());
        QVERIFY(QFileInfo(expected).isFile());
    }

    // Runs before any module is loaded: a loaded one stays for the rest of the run.
    void aMissingModuleIsSaidAndNothingOpens() {
        const QString missing = QDir::temp().filePath(QStringLiteral("no-such-folder/libx.so"));
        PrintModule::setPath(missing);
        const tecloria::conversion::ConversionResult result =
            tecloria::conversion::ConvertMelody(U"8c1 4- 8#d2");
        ModalWatcher watcher;
        QVERIFY(!MelodyExporter::printSheet(nullptr, result, 125, QStringLiteral("Cumple")));
        QCOMPARE(watcher.dialogs(), 0);
        QCOMPARE(watcher.messages().size(), 1);
        QCOMPARE(watcher.messages().front().title, QStringLiteral("Imprimir hoja de teclas"));
        QCOMPARE(watcher.messages().front().icon, QMessageBox::Warning);
        QCOMPARE(watcher.messages().front().text,
                 QStringLiteral("No se puede imprimir: falta una parte de Tecloria, el módulo de "
                                "impresión (%1). Vuelva a instalar el programa.")
                     .arg(missing));
    }

    // Once it is there, the module is found, and a later print goes through it.
    void theModuleLoadsOnceItIsThere() {
        PrintModule::setPath(QStringLiteral(TECLORIA_PRINT_MODULE));
        QString error;
        QVERIFY(PrintModule::entry(&error) != nullptr);
        QVERIFY(error.isEmpty());
    }
};

QTEST_MAIN(PrintModuleTest)
#include "print_module_test.moc"
