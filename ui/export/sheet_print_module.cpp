// The print module: Qt's print preview and print dialog for the key sheet, in a shared object of
// its own that the program loads when a sheet is first printed.

#include <ui/busy_pointer.h>
#include <ui/export/sheet_print_job.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QSize>
#include <QWidget>

extern "C" Q_DECL_EXPORT bool tecloria_print_sheet(const tecloria::SheetPrintJob& job) {
    using tecloria::BusyPointer;
    BusyPointer busy;
    QPrinter printer(QPrinter::HighResolution);
    job.setUpDevice(printer);
    printer.setDocName(job.documentName);
    printer.setCreator(QStringLiteral("Tecloria"));
    // With no printer at hand the print dialog prints to a PDF file: it suggests this one.
    if (printer.outputFormat() == QPrinter::PdfFormat) printer.setOutputFileName(job.pdfFile);

    QPrintPreviewDialog preview(&printer, job.parent);
    preview.setObjectName(QStringLiteral("printPreview"));
    preview.setWindowTitle(QStringLiteral("Imprimir hoja de teclas"));
    // Big enough to read a page, within the screen.
    if (const QScreen* screen =
            job.parent != nullptr ? job.parent->screen() : QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() * 0.9;
        preview.resize(QSize(900, 1000).boundedTo(room));
    }
    bool failed = false;
    auto paint = [&job, &preview, &failed](QPrinter* target) {
        BusyPointer painting;
        // A print to a PDF file (not the preview's own pages) goes through the file writer, so
        // that a file already there is replaced only by a whole new one.
        const QPaintEngine* engine = target->paintEngine();
        const bool toFile = target->outputFormat() == QPrinter::PdfFormat &&
                            !target->outputFileName().isEmpty() && engine != nullptr &&
                            engine->type() != QPaintEngine::Picture;
        if (!toFile) {
            job.paint(*target);
            return;
        }
        const QString error =
            job.savePdf(target->outputFileName(), target->pageLayout(), target->pageRanges());
        painting.restore();
        if (error.isEmpty()) return;
        failed = true;
        QMessageBox::warning(&preview, preview.windowTitle(), error);
    };
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, paint);
    busy.restore();
    return preview.exec() == QDialog::Accepted && !failed;
}
