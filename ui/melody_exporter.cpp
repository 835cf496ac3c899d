/*
 * Turns a successful conversion into something that leaves the program: a file on disk or a
 * printed key sheet. Both ways build the sheet through SheetOf and derive the suggested file name
 * from the tune name with the same cleaning. Exporting hands the dialog a callback that does the
 * writing, and printing hands the preview a callback that paints. The folder and type remembered
 * from one export choose where the next begins, and printing reads that folder too.
 */
#include <sheet/key_sheet.h>
#include <ui/busy_pointer.h>
#include <ui/export_dialog.h>
#include <ui/key_sheet_document.h>
#include <ui/melody_exporter.h>
#include <ui/melody_files.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QSize>
#include <QStandardPaths>
#include <QWidget>
#include <optional>

namespace tecloria {

namespace {

// The folder and the type of the last file written, for the next export in the same run.
QString& LastFolder() {
    // Returned by reference, so assigning to the call's result, as exportMelody does, updates the
    // one value kept until the program ends.
    static QString folder;
    return folder;
}

std::optional<ExportType>& LastType() {
    static std::optional<ExportType> type;
    return type;
}

QString StartFolder() {
    // Checked each time, since the remembered folder may have been deleted or unmounted since the
    // last export.
    if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir()) return LastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

sheet::KeySheet SheetOf(const conversion::ConversionResult& result, int tempo,
                        const QString& tuneName) {
    return sheet::MakeKeySheet(result, tempo, tuneName.toStdU32String());
}

}  // namespace

// Replaces rather than drops forbidden characters, so "a/b: c" becomes "a_b_ c".
QString MelodyExporter::baseNameFor(const QString& tuneName) {
    QString name;
    for (const QChar c : tuneName) {
        const bool forbidden =
            c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|").contains(c);
        name += forbidden ? QLatin1Char('_') : c;
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    name.truncate(static_cast<qsizetype>(sheet::kNameLimit));
    // Trimmed again because removing leading dots or cutting at the limit can expose a space at
    // either end.
    name = name.trimmed();
    return name.isEmpty() ? QString::fromUtf8(sheet::kUnnamed) : name;
}

bool MelodyExporter::exportMelody(QWidget* parent, const conversion::ConversionResult& result,
                                  const QString& melodyText, int tempo, const QString& tuneName,
                                  int sampleRate) {
    if (result.failed) return false;
    // Returns an error text, empty when the file was written. It captures by reference, which
    // holds because the dialog using it lives only within this call.
    auto save = [&](const QString& path, ExportType type) -> QString {
        switch (type) {
            case ExportType::KeySheet:
                return SaveKeySheet(path, KeySheetDocument(SheetOf(result, tempo, tuneName)));
            case ExportType::Sound:
                return SaveSound(path, PhoneSymbols(result), tempo, sampleRate);
            case ExportType::Rtttl:
                return SaveText(path, RtttlText(result, tempo));
            case ExportType::Melody:
                return SaveText(path, melodyText);
        }
        return {};
    };
    ExportDialog dialog(parent, baseNameFor(tuneName), save);
    dialog.setDirectory(StartFolder());
    if (LastType()) dialog.setType(*LastType());
    // A cancelled export leaves the remembered folder and type as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.writtenFile().isEmpty()) return false;
    LastFolder() = QFileInfo(dialog.writtenFile()).absolutePath();
    LastType() = dialog.type();
    return true;
}

bool MelodyExporter::printSheet(QWidget* parent, const conversion::ConversionResult& result,
                                int tempo, const QString& tuneName) {
    if (result.failed) return false;
    BusyPointer busy;
    const KeySheetDocument document(SheetOf(result, tempo, tuneName));
    QPrinter printer(QPrinter::HighResolution);
    document.setUpDevice(printer);
    printer.setDocName(baseNameFor(tuneName));
    printer.setCreator(QStringLiteral("Tecloria"));
    // With no printer at hand the print dialog prints to a PDF file: it suggests this one.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        printer.setOutputFileName(
            QDir(StartFolder()).filePath(baseNameFor(tuneName) + QStringLiteral(".pdf")));
    }

    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("printPreview"));
    preview.setWindowTitle(QStringLiteral("Imprimir hoja de teclas"));
    // Big enough to read a page, within the screen.
    if (const QScreen* screen =
            parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen()) {
        // On a free area of 1280 x 800 the room is 1152 x 720, so the preview opens at 900 x 720:
        // each side is limited separately.
        const QSize room = screen->availableGeometry().size() * 0.9;
        preview.resize(QSize(900, 1000).boundedTo(room));
    }
    // Stays set once a file write fails, so accepting the preview afterwards still returns false.
    bool failed = false;
    auto paint = [&document, &preview, &failed](QPrinter* target) {
        BusyPointer painting;
        // A print to a PDF file (not the preview's own pages) goes through the file writer, so
        // that a file already there is replaced only by a whole new one.
        const QPaintEngine* engine = target->paintEngine();
        // While the preview builds its pages, the printer records into a picture engine though its
        // format and file name may already say PDF; only the engine type tells the two apart.
        const bool toFile = target->outputFormat() == QPrinter::PdfFormat &&
                            !target->outputFileName().isEmpty() && engine != nullptr &&
                            engine->type() != QPaintEngine::Picture;
        if (!toFile) {
            document.paint(*target);
            return;
        }
        // Layout and page ranges come from the target, as the user may have changed them in the
        // preview or print dialog.
        const QString error = SaveKeySheet(target->outputFileName(), document, target->pageLayout(),
                                           target->pageRanges());
        // Given back before the message box, which would otherwise wait for an answer under the
        // busy pointer.
        painting.restore();
        if (error.isEmpty()) return;
        failed = true;
        QMessageBox::warning(&preview, preview.windowTitle(), error);
    };
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, paint);
    // exec() blocks until the preview closes, so leaving this to the destructor would keep the
    // pointer busy all that time.
    busy.restore();
    return preview.exec() == QDialog::Accepted && !failed;
}

}  // namespace tecloria
