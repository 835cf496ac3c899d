#pragma once

#include <sheet/key_sheet.h>

#include <QString>
#include <cstddef>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace tecloria {

// The key sheet laid out on pages and painted with QPainter, onto a PDF writer or a printer
// alike: the first page opens with the tune's name, its counts and the key legend; every page has
// the table's heading, its rows (number, token, keys, a box to tick) and its number, "Página 1 de
// 3". A row is never split over two pages; a thick line after the last row the phone keeps says
// how many are left out, and ends the sheet, or when it lists the whole melody, the rows after it
// follow marked as not kept. Black on white with grey
// lines and shading, so that it reads printed in grey scale; the texts are text, so that they can
// be selected and searched in a PDF.
class KeySheetDocument {
public:
    explicit KeySheetDocument(sheet::KeySheet sheet);

    const sheet::KeySheet& sheet() const { return sheet_; }

    // Gives the device A4 pages with the sheet's margins, its title and its creator. A printer
    // keeps the paper the user chooses later in its print dialog.
    void setUpDevice(QPagedPaintDevice& device) const;

    // Paints the sheet on the device, each page after the first begun with newPage(); a range of
    // pages the device asks for (a printer's "Páginas") is kept to. Returns false when painting
    // cannot begin on the device.
    bool paint(QPagedPaintDevice& device) const;

    // The rows of each page the sheet takes on the device, as [first, end) in the sheet's rows.
    struct Page {
        std::size_t first = 0;
        std::size_t end = 0;
    };
    std::vector<Page> paginate(QPagedPaintDevice& device) const;

private:
    struct Layout;
    Layout layOut(QPagedPaintDevice& device) const;
    void paintPage(QPainter& painter, const Layout& layout, std::size_t index) const;

    sheet::KeySheet sheet_;
    QString name_;
};

}  // namespace tecloria
