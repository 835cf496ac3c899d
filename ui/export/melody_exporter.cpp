/*
 * Runs the export dialog and the printing of a key sheet for a converted melody. An export gives
 * the dialog a callback that turns the chosen type into a call to one of the savers in
 * melody_files, then reads the dialog's choices back once a file was written. Printing fetches the
 * print module first, then builds the sheet and passes it over as callbacks. Both paths share the
 * suggested base name and the start folder; the folder is remembered in a function-local static
 * that only an export updates.
 */
#include <sheet/key_sheet.h>
#include <sound/sounding_tokens.h>
#include <ui/busy_pointer.h>
#include <ui/export/export_dialog.h>
#include <ui/export/key_sheet_document.h>
#include <ui/export/melody_exporter.h>
#include <ui/export/melody_files.h>
#include <ui/export/print_module.h>
#include <ui/export/sheet_print_job.h>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QStandardPaths>
#include <QWidget>
#include <optional>

namespace tecloria {

namespace {

// The folder and the type of the last file written, for the next export in the same run.
QString& LastFolder() {
    static QString folder;
    return folder;
}

std::optional<ExportType>& LastType() {
    // Empty until the first successful export of the run; the dialog then keeps its own starting
    // type.
    static std::optional<ExportType> type;
    return type;
}

// Whether the last key sheet written listed the whole melody.
sheet::SheetRows& LastSheetRows() {
    static sheet::SheetRows rows = sheet::SheetRows::Kept;
    return rows;
}

// The first two places are checked on disk at every call, since a remembered folder may have been
// deleted or unmounted since the last export.
QString StartFolder() {
    if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir()) return LastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

// Printing relies on the default `rows`, so a printed sheet holds the kept part whatever the last
// export chose.
sheet::KeySheet SheetOf(const conversion::ConversionResult& result, int tempo,
                        const QString& tuneName, sheet::SheetRows rows = sheet::SheetRows::Kept) {
    return sheet::MakeKeySheet(result, tempo, tuneName.toStdU32String(), rows);
}

// Whether the tune has more notes and rests than the phone keeps.
bool IsCut(const conversion::ConversionResult& result) {
    return sound::KeysLeftOutFrom(result.tokenKeys).has_value();
}

}  // namespace

// For example, " ..a/b:c " becomes " ..a_b_c " in the loop, "..a_b_c" after trimming and "a_b_c"
// without its dots. A name made only of dots or spaces ends up empty and gives kUnnamed. No
// extension is added here.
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
    // Trimmed again because dropping dots or cutting the length can leave a space at an end: ".
    // Vals" is " Vals" by now.
    name = name.trimmed();
    return name.isEmpty() ? QString::fromUtf8(sheet::kUnnamed) : name;
}

bool MelodyExporter::exportMelody(QWidget* parent, const conversion::ConversionResult& result,
                                  const QString& melodyText, int tempo, const QString& tuneName,
                                  int sampleRate) {
    if (result.failed) return false;
    // Captures by reference, which holds because the dialog that keeps it is a local of this
    // function. Contents are built inside the call, for the chosen type alone.
    auto save = [&](const QString& path, ExportType type, sheet::SheetRows rows) -> QString {
        switch (type) {
            case ExportType::KeySheet:
                return SaveKeySheet(path, KeySheetDocument(SheetOf(result, tempo, tuneName, rows)));
            case ExportType::Sound:
                return SaveSound(path, PhoneSymbols(result), tempo, sampleRate);
            case ExportType::Rtttl:
                return SaveText(path, RtttlText(result, tempo));
            case ExportType::Melody:
                return SaveText(path, melodyText);
        }
        return {};
    };
    ExportDialog dialog(parent, baseNameFor(tuneName), save, IsCut(result));
    dialog.setDirectory(StartFolder());
    dialog.setSheetRows(LastSheetRows());
    if (LastType()) dialog.setType(*LastType());
    // Leaving here keeps the remembered folder, type and rows as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.writtenFile().isEmpty()) return false;
    LastFolder() = QFileInfo(dialog.writtenFile()).absolutePath();
    LastType() = dialog.type();
    // A tune that fits leaves the remembered choice of rows alone, so it is still there for the
    // next tune that is cut.
    if (dialog.type() == ExportType::KeySheet && IsCut(result)) {
        LastSheetRows() = dialog.sheetRows();
    }
    return true;
}

bool MelodyExporter::printSheet(QWidget* parent, const conversion::ConversionResult& result,
                                int tempo, const QString& tuneName) {
    if (result.failed) return false;
    QString error;
    // Asked for before the sheet is built, so that a module that fails to load costs no layout
    // work.
    const PrintSheetFunction print = PrintModule::entry(&error);
    if (print == nullptr) {
        QMessageBox::warning(parent, QStringLiteral("Imprimir hoja de teclas"), error);
        return false;
    }
    // The lambda limits the busy pointer to building the document; it is gone before the preview
    // opens.
    const KeySheetDocument document = [&] {
        const BusyPointer busy;
        return KeySheetDocument(SheetOf(result, tempo, tuneName));
    }();
    SheetPrintJob job;
    job.parent = parent;
    job.documentName = baseNameFor(tuneName);
    job.pdfFile = QDir(StartFolder()).filePath(job.documentName + QStringLiteral(".pdf"));
    // The callbacks hold `document` by reference. That is enough because the module runs the
    // preview with exec() and returns only after it closes.
    job.setUpDevice = [&document](QPagedPaintDevice& device) { document.setUpDevice(device); };
    job.paint = [&document](QPagedPaintDevice& device) { document.paint(device); };
    job.savePdf = [&document](const QString& path, const QPageLayout& layout,
                              const QPageRanges& ranges) {
        return SaveKeySheet(path, document, layout, ranges);
    };
    return print(job);
}

}  // namespace tecloria
