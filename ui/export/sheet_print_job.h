#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPageLayout;
class QPageRanges;
class QWidget;

namespace tecloria {

// What the print module (libtecloria_print, loaded the first time a key sheet is printed) is
// given to show a sheet in Qt's print preview and print it. Qt Print Support lives in that
// module only: linked into the program, it would be loaded and relocated at every start.
struct SheetPrintJob {
    QWidget* parent = nullptr;
    QString documentName;  // the printer's document name, as print queues show it
    QString pdfFile;       // the file suggested when the print goes to a PDF file
    std::function<void(QPagedPaintDevice&)> setUpDevice;
    std::function<void(QPagedPaintDevice&)> paint;
    // Writes the sheet to a PDF file with the pages and the page ranges chosen; returns the
    // failure's text, or an empty text.
    std::function<QString(const QString& path, const QPageLayout& layout,
                          const QPageRanges& ranges)>
        savePdf;
};

// The module's one entry point, looked up by the name kPrintSheetEntry: shows the preview over
// the job's parent and returns whether the sheet was printed.
using PrintSheetFunction = bool (*)(const SheetPrintJob& job);
inline constexpr char kPrintSheetEntry[] = "tecloria_print_sheet";

}  // namespace tecloria
