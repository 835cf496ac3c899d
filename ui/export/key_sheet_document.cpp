/*
 * Turns a key sheet into pages and draws them on a paged device. layOut measures the texts with
 * the device's own font metrics and fixes each height, column and page break in a Layout; paginate
 * returns just its page ranges, while paint walks the pages and has paintPage draw each from that
 * same Layout. Nothing measured is kept between calls, so the device must have its page size and
 * margins before either is called. Measuring and drawing repeat the same gaps in millimetres, so a
 * change to one needs the same change in the other.
 */
#include <ui/export/key_sheet_document.h>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <algorithm>
#include <utility>

namespace tecloria {

namespace {

// Sizes are in millimetres and become device units when multiplied by Layout::mm.
constexpr qreal kMarginMm = 15;
constexpr qreal kRowMm = 7;
constexpr qreal kTableHeadMm = 8;
constexpr qreal kFooterMm = 10;  // the page number's band at the bottom
constexpr qreal kLegendCellMm = 8;
constexpr qreal kLongPressCapMm = 12;
constexpr int kLegendColumns = 6;

// Column widths; the keys take what is left.
constexpr qreal kNumberMm = 14;
constexpr qreal kTokenMm = 34;
constexpr qreal kTickMm = 24;

// Greys that print as greys: shading, lines, and the text of rows the phone does not keep.
const QColor kShade(0xEE, 0xEE, 0xEE);
const QColor kLine(0x88, 0x88, 0x88);
const QColor kDim(0x55, 0x55, 0x55);

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

QFont Font(const char* family, QFont::StyleHint hint, qreal points, bool bold = false,
           bool italic = false) {
    QFont font(QString::fromLatin1(family));
    // The hint guides Qt to another sans serif or fixed-width font where the named family is not
    // installed.
    font.setStyleHint(hint);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace

// The measurements for one device, made by layOut and only read while painting. Lengths are in
// device units from the top left of the printable area, so they do not carry over to a device with
// another resolution or paper.
struct KeySheetDocument::Layout {
    qreal mm = 1;  // device units in a millimetre
    qreal width = 0;
    qreal height = 0;

    QFont title = Font("DejaVu Sans", QFont::SansSerif, 18, true);
    QFont body = Font("DejaVu Sans", QFont::SansSerif, 10);
    QFont bold = Font("DejaVu Sans", QFont::SansSerif, 10, true);
    QFont small = Font("DejaVu Sans", QFont::SansSerif, 8);
    QFont note = Font("DejaVu Sans", QFont::SansSerif, 7.5, false, true);
    QFont head = Font("DejaVu Sans", QFont::SansSerif, 9, true);
    QFont token = Font("DejaVu Sans Mono", QFont::Monospace, 10);
    QFont keys = Font("DejaVu Sans Mono", QFont::Monospace, 11, true);

    // The first page's header, from the top: its blocks of text and the legend.
    qreal titleHeight = 0;
    qreal tempoHeight = 0;
    qreal countsHeight = 0;
    qreal memoryHeight = 0;
    qreal legendTop = 0;
    qreal legendHeight = 0;
    int legendColumns = kLegendColumns;  // fewer on narrow paper
    qreal legendCell = 0;                // a column's width
    qreal longPressHeight = 0;           // the long press's line, wrapped on narrow paper
    qreal firstTableTop = 0;             // where the table's heading begins on the first page
    qreal otherTableTop = 0;             // and on the others, below a line with the tune's name
    qreal rowsBottom = 0;                // no row reaches below this
    qreal cutHeight = 0;                 // the band of the memory's end
    qreal row = 0;
    qreal tableHead = 0;

    // Left edges of the columns.
    qreal tokenLeft = 0;
    qreal keysLeft = 0;
    qreal tickLeft = 0;

    std::vector<Page> pages;
};

// name_ is read from sheet_, not from the parameter, which has been moved from by then; this needs
// sheet_ to stay declared before name_.
KeySheetDocument::KeySheetDocument(sheet::KeySheet sheet)
    : sheet_(std::move(sheet)), name_(Text(sheet_.name)) {}

// The device takes the margins off itself: A4 with 15 mm on each side leaves 180 by 267 mm, which
// is what layOut then reads as width and height.
void KeySheetDocument::setUpDevice(QPagedPaintDevice& device) const {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
}

KeySheetDocument::Layout KeySheetDocument::layOut(QPagedPaintDevice& device) const {
    Layout l;
    l.mm = device.logicalDpiY() / 25.4;
    l.width = device.width();
    l.height = device.height();
    const qreal mm = l.mm;
    // The height is practically without limit, so only the page width makes a text wrap. An empty
    // text measures 0, though the gap added after it below remains.
    const QRectF wide(0, 0, l.width, 1e9);
    auto heightOf = [&](const QFont& font, const std::string& text) {
        if (text.empty()) return qreal{0};
        return QFontMetricsF(font, &device)
            .boundingRect(wide, Qt::TextWordWrap, Text(text))
            .height();
    };

    l.titleHeight = heightOf(l.title, sheet_.name) + 1 * mm;
    l.tempoHeight = heightOf(l.bold, sheet_.tempoText) + 1 * mm;
    l.countsHeight = heightOf(l.body, sheet_.countsText) + 1 * mm;
    l.memoryHeight = heightOf(l.bold, sheet_.memoryText);
    l.legendTop = l.titleHeight + l.tempoHeight + l.countsHeight + l.memoryHeight + 4 * mm;
    // As many columns of keys as their widest meaning leaves room for, up to kLegendColumns.
    const std::vector<sheet::LegendEntry>& legend = sheet::Legend();
    const QFontMetricsF bodyMetrics(l.body, &device);
    qreal widest = 0;
    for (std::size_t i = 0; i + 1 < legend.size(); ++i) {
        widest = std::max(widest, bodyMetrics.horizontalAdvance(Text(legend[i].meaning)));
    }
    const qreal inner = l.width - 4 * mm;
    // A cap, its gaps and the widest meaning. On A4 `inner` is 176 mm; with a widest meaning of 20
    // mm a column needs 32 mm, so 5 fit, each 35.2 mm wide. The lower bound of 1 keeps the
    // division below valid when not even one column fits.
    const qreal needed = (kLegendCellMm + 4) * mm + widest;
    l.legendColumns = std::clamp(static_cast<int>(inner / needed), 1, kLegendColumns);
    l.legendCell = inner / l.legendColumns;
    const std::size_t keys = legend.size() - 1;
    // Division rounded up: 12 keys in 5 columns give (12 + 4) / 5 = 3 lines.
    const auto keyLines =
        static_cast<qreal>((keys + static_cast<std::size_t>(l.legendColumns) - 1) /
                           static_cast<std::size_t>(l.legendColumns));
    // At least as tall as its cap. The text is measured 2 mm narrower than paintPage draws it, so
    // it does not need more lines there than were reserved here.
    l.longPressHeight = std::max<qreal>(
        kLegendCellMm * mm, bodyMetrics
                                .boundingRect(QRectF(0, 0, inner - (kLongPressCapMm + 4) * mm, 1e9),
                                              Qt::TextWordWrap, Text(legend.back().meaning))
                                .height());
    const qreal legendTitle = QFontMetricsF(l.head, &device).height() + 1.5 * mm;
    // The long press starts after keyLines steps of 9.5 mm, the same step paintPage uses, which
    // leaves 1.5 mm between its text and the frame.
    l.legendHeight =
        legendTitle + keyLines * (kLegendCellMm + 1.5) * mm + l.longPressHeight + 1.5 * mm;
    l.firstTableTop = l.legendTop + l.legendHeight + 4 * mm;
    l.otherTableTop = QFontMetricsF(l.small, &device).height() + 3 * mm;
    l.rowsBottom = l.height - kFooterMm * mm;
    l.row = kRowMm * mm;
    l.tableHead = kTableHeadMm * mm;
    // The 5 mm hold the two thick lines and the gaps around the text that cutBand draws.
    l.cutHeight = heightOf(l.bold, sheet_.cutText) + 5 * mm;

    // On A4 the columns start at 17 mm for the token, 51 mm for the keys and 156 mm for the tick
    // box, so the keys get 105 mm.
    l.tokenLeft = (kNumberMm + 3) * mm;
    l.keysLeft = l.tokenLeft + kTokenMm * mm;
    l.tickLeft = l.width - kTickMm * mm;

    // Whole rows on each page; the band of the memory's end stays with the first row after it, or
    // when the sheet ends there, with the last row kept.
    const std::vector<sheet::Row>& rows = sheet_.rows;
    Page page;
    // y is where the next row would start. If the line above the table takes 7 mm on a later A4
    // page, its rows run from 15 to 257 mm, which holds 34 of them at 7 mm each.
    qreal y = l.firstTableTop + l.tableHead;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // `band` is room above the first row left out; `after` is room below the last kept row
        // when the sheet stops there. `after` only takes part in the test and is not added to y,
        // as no row follows it.
        const qreal band = sheet_.cut() && i == sheet_.kept ? l.cutHeight : 0;
        const qreal after =
            sheet_.cut() && i + 1 == sheet_.kept && !sheet_.listsLeftOut() ? l.cutHeight : 0;
        // Every page holds a row at least, but for the first, which may be too full already.
        if (y + band + l.row + after > l.rowsBottom && (i > page.first || l.pages.empty())) {
            // A first page filled by its header is closed here with the empty range [0, 0). On
            // later pages the condition above lets one row through even if it does not fit, so the
            // loop cannot add empty pages without end.
            page.end = i;
            l.pages.push_back(page);
            page.first = i;
            y = l.otherTableTop + l.tableHead;
        }
        y += band + l.row;
    }
    // The last page is still open after the loop; a sheet without rows gets its single page here,
    // with an empty range.
    page.end = rows.size();
    l.pages.push_back(page);
    return l;
}

std::vector<KeySheetDocument::Page> KeySheetDocument::paginate(QPagedPaintDevice& device) const {
    return layOut(device).pages;
}

// The layout covers the whole sheet even when a range is asked for, so page numbers and the total
// stay those of the full sheet. The result is also false when a further page cannot be begun.
bool KeySheetDocument::paint(QPagedPaintDevice& device) const {
    const Layout layout = layOut(device);
    const std::size_t count = layout.pages.size();
    const QPageRanges ranges = device.pageRanges();

    QPainter painter;
    if (!painter.begin(&device)) return false;
    bool first = true;
    for (std::size_t i = 0; i < count; ++i) {
        // Page ranges count from 1, and an empty range means the whole sheet. The device starts
        // out on a fresh page, so newPage() is called only between painted pages: for pages 2 to
        // 3, page 2 needs no call and page 3 needs one.
        if (!ranges.isEmpty() && !ranges.contains(static_cast<int>(i + 1))) continue;
        if (!first && !device.newPage()) return false;
        first = false;
        paintPage(painter, layout, i);
    }
    return painter.end();
}

// Draws one page from top to bottom, with y as the running position. The painter is shared by all
// pages and keeps its pen, brush and font, so each part sets what it needs before drawing.
void KeySheetDocument::paintPage(QPainter& painter, const Layout& l, std::size_t index) const {
    const qreal mm = l.mm;
    const Page& page = l.pages[index];
    const QString pageText = Text(sheet::PageText(index + 1, l.pages.size()));
    auto pen = [&](const QColor& colour, qreal widthMm) {
        QPen p(colour);
        p.setWidthF(widthMm * mm);
        return p;
    };
    auto wrapped = [&](const QFont& font, qreal top, qreal height, const std::string& text) {
        painter.setFont(font);
        painter.drawText(QRectF(0, top, l.width, height), Qt::TextWordWrap, Text(text));
    };

    painter.setPen(Qt::black);
    qreal y = 0;
    if (index == 0) {
        wrapped(l.title, y, l.titleHeight, sheet_.name);
        y += l.titleHeight;
        wrapped(l.bold, y, l.tempoHeight, sheet_.tempoText);
        y += l.tempoHeight;
        wrapped(l.body, y, l.countsHeight, sheet_.countsText);
        y += l.countsHeight;
        wrapped(l.bold, y, l.memoryHeight, sheet_.memoryText);

        // The legend: a cap for each key with what it does, the long press on a line of its own.
        y = l.legendTop;
        painter.setPen(pen(kLine, 0.3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(0, y, l.width, l.legendHeight));
        painter.setPen(Qt::black);
        painter.setFont(l.head);
        const QFontMetricsF headMetrics(l.head, painter.device());
        painter.drawText(QPointF(2 * mm, y + 1.5 * mm + headMetrics.ascent()),
                         QStringLiteral("Teclas"));
        // Matches the title height that layOut counted into legendHeight; otherwise the cells
        // would run out of the frame.
        const qreal cellsTop = y + headMetrics.height() + 1.5 * mm;
        const std::vector<sheet::LegendEntry>& legend = sheet::Legend();
        const auto columns = static_cast<std::size_t>(l.legendColumns);
        for (std::size_t i = 0; i < legend.size(); ++i) {
            const bool last = i + 1 == legend.size();
            const std::size_t at = last ? ((legend.size() - 2) / columns + 1) * columns : i;
            const auto column = static_cast<qreal>(at % columns);
            const auto line = static_cast<qreal>(at / columns);
            const qreal capWidth = (last ? kLongPressCapMm : kLegendCellMm) * mm;
            const QRectF cap(2 * mm + column * l.legendCell,
                             cellsTop + line * (kLegendCellMm + 1.5) * mm, capWidth,
                             kLegendCellMm * mm);
            painter.setPen(pen(Qt::black, 0.3));
            painter.setBrush(kShade);
            painter.drawRoundedRect(cap, 1.2 * mm, 1.2 * mm);
            painter.setBrush(Qt::NoBrush);
            painter.setFont(l.keys);
            painter.drawText(cap, Qt::AlignCenter, Text(legend[i].key));
            painter.setFont(l.body);
            const qreal meaningLeft = cap.right() + 2 * mm;
            if (last) {
                painter.drawText(QRectF(meaningLeft, cap.top(), l.width - 2 * mm - meaningLeft,
                                        l.longPressHeight),
                                 Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                                 Text(legend[i].meaning));
            } else {
                // The meaning is not wrapped here: layOut chose columns wide enough for the widest
                // one, unless even a single column was too narrow.
                painter.drawText(
                    QRectF(meaningLeft, cap.top(), l.legendCell - capWidth - 3 * mm, cap.height()),
                    Qt::AlignVCenter | Qt::AlignLeft, Text(legend[i].meaning));
            }
        }
        y = l.firstTableTop;
    } else {
        painter.setFont(l.small);
        painter.drawText(QRectF(0, 0, l.width, l.otherTableTop), Qt::AlignLeft | Qt::AlignTop,
                         name_ + QStringLiteral(" · hoja de teclas"));
        y = l.otherTableTop;
    }

    // The table's heading.
    painter.setFont(l.head);
    painter.setPen(Qt::black);
    const QRectF headRow(0, y, l.width, l.tableHead);
    painter.drawText(QRectF(0, y, kNumberMm * mm, l.tableHead), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("N.º"));
    painter.drawText(QRectF(l.tokenLeft, y, kTokenMm * mm, l.tableHead),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Nota"));
    painter.drawText(QRectF(l.keysLeft, y, l.tickLeft - l.keysLeft, l.tableHead),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Teclas"));
    painter.drawText(QRectF(l.tickLeft, y, kTickMm * mm, l.tableHead), Qt::AlignCenter,
                     QStringLiteral("Hecho"));
    painter.setPen(pen(Qt::black, 0.4));
    painter.drawLine(QPointF(0, headRow.bottom()), QPointF(l.width, headRow.bottom()));
    y = headRow.bottom();

    // The rows.
    const QFontMetricsF tokenMetrics(l.token, painter.device());
    const QFontMetricsF keysMetrics(l.keys, painter.device());
    const QFontMetricsF bodyMetrics(l.body, painter.device());
    const QFontMetricsF noteMetrics(l.note, painter.device());
    // drawText at a point takes the baseline, not the top. This centres the text in its row: with
    // a row of 70 units, ascent 30 and descent 10 it lies 45 below the top, leaving 15 free above
    // and below. Each font needs its own metrics for this.
    auto baseline = [&](const QFontMetricsF& m, qreal top) {
        return top + (l.row + m.ascent() - m.descent()) / 2;
    };
    const qreal box = 4 * mm;
    const qreal boxLeft = l.tickLeft + (kTickMm * mm - box) / 2;
    const QString leftOut = QStringLiteral("no se guarda");
    const qreal leftOutWidth = noteMetrics.horizontalAdvance(leftOut);
    // The end of the phone's memory: a thick line and what it means.
    auto cutBand = [&] {
        painter.setPen(pen(Qt::black, 0.9));
        painter.drawLine(QPointF(0, y + 1 * mm), QPointF(l.width, y + 1 * mm));
        painter.setPen(Qt::black);
        wrapped(l.bold, y + 2.5 * mm, l.cutHeight - 3.5 * mm, sheet_.cutText);
        painter.setPen(pen(Qt::black, 0.9));
        painter.drawLine(QPointF(0, y + l.cutHeight - 0.5 * mm),
                         QPointF(l.width, y + l.cutHeight - 0.5 * mm));
        y += l.cutHeight;
    };
    for (std::size_t i = page.first; i < page.end; ++i) {
        const sheet::Row& row = sheet_.rows[i];
        if (sheet_.cut() && i == sheet_.kept) cutBand();
        // Shading goes by the row's number, not its place on the page, so the stripes carry on
        // over a page break. It is painted first, or it would cover the row's text.
        if (row.number % 2 == 0) painter.fillRect(QRectF(0, y, l.width, l.row), kShade);
        const QColor colour = row.kept ? QColor(Qt::black) : kDim;
        painter.setPen(colour);
        painter.setFont(l.body);
        const QString number = QString::number(row.number);
        // Right-aligned by hand: the text starts its own width to the left of the number column's
        // edge at 14 mm.
        painter.drawText(QPointF(kNumberMm * mm - bodyMetrics.horizontalAdvance(number),
                                 baseline(bodyMetrics, y)),
                         number);
        painter.setFont(l.token);
        painter.drawText(QPointF(l.tokenLeft, baseline(tokenMetrics, y)), Text(row.tokenText));
        painter.setFont(l.keys);
        painter.drawText(QPointF(l.keysLeft, baseline(keysMetrics, y)), Text(row.keys));
        if (row.kept) {
            painter.setPen(pen(Qt::black, 0.3));
            // Filled with white so that the box to tick stands out on shaded rows as well.
            painter.setBrush(Qt::white);
            painter.drawRect(QRectF(boxLeft, y + (l.row - box) / 2, box, box));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setFont(l.note);
            painter.drawText(
                QPointF(l.tickLeft + (kTickMm * mm - leftOutWidth) / 2, baseline(noteMetrics, y)),
                leftOut);
        }
        y += l.row;
        painter.setPen(pen(kLine, 0.15));
        painter.drawLine(QPointF(0, y), QPointF(l.width, y));
    }

    // Where the sheet stops at the last kept row, the loop above never reaches index `kept`, so
    // the band is drawn here, in the room layOut held back with `after`.
    if (sheet_.cut() && page.end == sheet_.kept && !sheet_.listsLeftOut()) cutBand();

    // The page's number.
    painter.setPen(Qt::black);
    painter.setFont(l.small);
    // The lowest 7 mm of the page; rows end 10 mm above the bottom edge, which leaves 3 mm clear
    // between them and this band.
    const QRectF footer(0, l.height - (kFooterMm - 3) * mm, l.width, (kFooterMm - 3) * mm);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, name_);
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom, pageText);
}

}  // namespace tecloria
