// The key sheet as a PDF, read back with poppler's tools as a reader of the file would read it:
// every row's number, token and keys in order, the header, the line where the phone's memory
// ends, page numbers, rows whole on their pages whatever the paper, and the same sheet printed to
// a PDF file through a printer with no printer at hand.

#include <conversion/melody_conversion.h>
#include <sheet/key_sheet.h>
#include <ui/export/key_sheet_document.h>
#include <ui/export/melody_files.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstddef>

#include "export_test_support.h"
#include "pdf_text.h"

using namespace tecloria;
using namespace tecloria::testing;

namespace {

sheet::KeySheet SheetOf(const conversion::ConversionResult& result,
                        const char32_t* name = U"Cumple",
                        sheet::SheetRows rows = sheet::SheetRows::Kept) {
    return sheet::MakeKeySheet(result, 125, name, rows);
}

sheet::KeySheet WholeSheetOf(const conversion::ConversionResult& result) {
    return SheetOf(result, U"Cumple", sheet::SheetRows::Whole);
}

// The sheet's rows against the PDF's: the same rows in order, and together every key of the
// conversion in order, up to the last row's.
void CompareRows(const QList<RowText>& shown, const sheet::KeySheet& sheet,
                 const conversion::ConversionResult& result) {
    QCOMPARE(shown.size(), static_cast<qsizetype>(sheet.rows.size()));
    QString keys;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const sheet::Row& row = sheet.rows[static_cast<std::size_t>(i)];
        QCOMPARE(shown[i].number, static_cast<int>(row.number));
        QCOMPARE(shown[i].token, QString::fromStdString(row.tokenText));
        QCOMPARE(shown[i].keys, QString::fromStdString(row.keys));
        QCOMPARE(shown[i].leftOut, !row.kept);
        for (const QString& key : shown[i].keys.split(QLatin1Char(' '))) keys += key + u' ';
    }
    const std::size_t end =
        sheet.rows.empty() ? result.keys.size() : result.tokenKeys[sheet.rows.back().token].end;
    QCOMPARE(keys, QString::fromStdU32String(result.keys.substr(0, end)));
}

// The file the sheet becomes as "E&xportar..." writes it.
QString SavedSheet(const QTemporaryDir& folder, const sheet::KeySheet& sheet,
                   const QString& name = QStringLiteral("hoja.pdf")) {
    const QString path = folder.filePath(name);
    const QString error = SaveKeySheet(path, KeySheetDocument(sheet));
    if (!error.isEmpty()) qFatal("%s", qPrintable(error));
    return path;
}

}  // namespace

class KeySheetDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void everyRowAndKeyInOrderWithTheHeaderAndPageNumbers_data() {
        QTest::addColumn<int>("symbols");
        for (const int symbols : {0, 6, 50, 51, 62, 140}) {
            QTest::addRow("%d", symbols) << symbols;
        }
    }

    void everyRowAndKeyInOrderWithTheHeaderAndPageNumbers() {
        QFETCH(int, symbols);
        QTemporaryDir folder;
        const conversion::ConversionResult result = Converted(MelodyOf(symbols));
        const sheet::KeySheet sheet = SheetOf(result);
        const QString path = SavedSheet(folder, sheet);

        const QStringList pages = PdfPages(path);
        QVERIFY(!pages.isEmpty());
        CompareRows(RowsOf(pages), sheet, result);

        const QString first = Flat(pages.front());
        for (const std::string& line :
             {sheet.name, sheet.tempoText, sheet.countsText, sheet.memoryText}) {
            QVERIFY2(first.contains(Flat(QString::fromStdString(line))), line.c_str());
        }
        for (const sheet::LegendEntry& entry : sheet::Legend()) {
            const QString pair = QString::fromStdString(entry.key + " " + entry.meaning);
            QVERIFY2(first.contains(pair), qPrintable(pair));
        }
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY(
                pages[p].contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size())));
        }
        QCOMPARE(PdfInfo(path, QStringLiteral("Pages")).toInt(), pages.size());
        QVERIFY(PdfInfo(path, QStringLiteral("Page size")).contains(QStringLiteral("(A4)")));
        QCOMPARE(PdfInfo(path, QStringLiteral("Title")), QStringLiteral("Cumple · hoja de teclas"));
        QCOMPARE(PdfInfo(path, QStringLiteral("Creator")), QStringLiteral("Tecloria"));
    }

    // Of a tune longer than the phone keeps, the sheet ends with the 50th row and a line saying
    // how many are left out: the sheet of a long tune is no longer than that of a short one.
    void aLongTunesSheetEndsAtTheMemorysEnd_data() {
        QTest::addColumn<int>("symbols");
        QTest::addColumn<QString>("leftOut");
        QTest::addRow("51") << 51 << QStringLiteral("Queda fuera 1 nota o silencio más");
        QTest::addRow("618") << 618 << QStringLiteral("Quedan fuera 568 notas y silencios más");
    }

    void aLongTunesSheetEndsAtTheMemorysEnd() {
        QFETCH(int, symbols);
        QFETCH(QString, leftOut);
        QTemporaryDir folder;
        const conversion::ConversionResult result = Converted(MelodyOf(symbols));
        const sheet::KeySheet sheet = SheetOf(result);
        const QStringList pages = PdfPages(SavedSheet(folder, sheet));
        const QList<RowText> rows = RowsOf(pages);
        QCOMPARE(rows.size(), 50);
        CompareRows(rows, sheet, result);
        for (const RowText& row : rows) QVERIFY(!row.leftOut);
        QCOMPARE(pages.size(), PdfPages(SavedSheet(folder, SheetOf(Converted(MelodyOf(50))),
                                                   QStringLiteral("cincuenta.pdf")))
                                   .size());

        // The cut's line comes once, on the last page, after the last row.
        const QString cutStart = QStringLiteral("Aquí se acaba la memoria del teléfono");
        int cuts = 0;
        for (const QString& page : pages) cuts += static_cast<int>(page.count(cutStart));
        QCOMPARE(cuts, 1);
        QCOMPARE(rows.back().page, pages.size() - 1);
        const QStringList lines = pages.back().split(QLatin1Char('\n'));
        int cutLine = -1;
        for (int l = 0; l < lines.size(); ++l) {
            if (lines[l].contains(cutStart)) cutLine = l;
        }
        QVERIFY(cutLine > rows.back().line);
        QVERIFY(Flat(pages.back()).contains(Flat(QString::fromStdString(sheet.cutText))));
        QVERIFY(Flat(pages.back()).contains(leftOut));
        // The header counts the fifty kept.
        QVERIFY(Flat(pages.front())
                    .contains(QStringLiteral("50 de %1 notas y silencios").arg(symbols)));
    }

    // Asked for the whole melody, the line after the 50th row says how many are left out; the
    // rows after it say they are not kept, the ones before it have their box to tick.
    void theMemoryEndsAfterTheFiftiethRow() {
        QTemporaryDir folder;
        const conversion::ConversionResult result = Converted(MelodyOf(62));
        const sheet::KeySheet sheet = WholeSheetOf(result);
        const QStringList pages = PdfPages(SavedSheet(folder, sheet));
        const QList<RowText> rows = RowsOf(pages);
        QCOMPARE(rows.size(), 62);

        const QString cutStart = QStringLiteral("Aquí se acaba la memoria del teléfono");
        int cuts = 0;
        for (const QString& page : pages) cuts += static_cast<int>(page.count(cutStart));
        QCOMPARE(cuts, 1);
        const RowText& last = rows[49];
        const RowText& next = rows[50];
        QCOMPARE(last.number, 50);
        QVERIFY(!last.leftOut);
        QVERIFY(next.leftOut);
        const QStringList lines = pages[next.page].split(QLatin1Char('\n'));
        int cutLine = -1;
        for (int l = 0; l < lines.size(); ++l) {
            if (lines[l].contains(cutStart)) cutLine = l;
        }
        QVERIFY2(cutLine >= 0, "the cut is on the page of the first row left out");
        QVERIFY(cutLine < next.line);
        if (last.page == next.page) QVERIFY(cutLine > last.line);
        QVERIFY(Flat(pages[next.page]).contains(Flat(QString::fromStdString(sheet.cutText))));
        QVERIFY(Flat(pages.front()).contains(QStringLiteral("Quedan fuera las 12 últimas")));
    }

    // On any paper, every word lies inside its page's margins and above the page's number, and
    // every row is whole on one page: wherever the page ends, also just before or after the
    // memory's end.
    void rowsAreNeverSplitOverPages_data() {
        QTest::addColumn<QSizeF>("paperMm");
        QTest::addColumn<int>("symbols");
        QTest::addColumn<bool>("whole");
        QTest::addRow("A4") << QSizeF(210, 297) << 140 << true;
        QTest::addRow("A5") << QSizeF(148, 210) << 62 << true;
        QTest::addRow("A5, the part kept") << QSizeF(148, 210) << 62 << false;
        QTest::addRow("Letter") << QSizeF(215.9, 279.4) << 62 << true;
        // Heights 1.5 mm apart, past a row and the memory's band, move the page's end over the
        // 50th row, the band and the 51st; on the sheet of the part kept, over the 50th row and
        // the band that ends the sheet.
        for (const bool whole : {true, false}) {
            for (int step = 0; step < 14; ++step) {
                QTest::addRow("180 x %.1f%s", 250 + 1.5 * step, whole ? "" : ", the part kept")
                    << QSizeF(180, 250 + 1.5 * step) << 62 << whole;
            }
        }
    }

    void rowsAreNeverSplitOverPages() {
        QFETCH(QSizeF, paperMm);
        QFETCH(int, symbols);
        QFETCH(bool, whole);
        QTemporaryDir folder;
        const conversion::ConversionResult result = Converted(MelodyOf(symbols));
        const KeySheetDocument document(whole ? WholeSheetOf(result) : SheetOf(result));
        const QString path = folder.filePath(QStringLiteral("hoja.pdf"));
        {
            QPdfWriter writer(path);
            document.setUpDevice(writer);
            writer.setPageLayout(QPageLayout(QPageSize(paperMm, QPageSize::Millimeter),
                                             QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                             QPageLayout::Millimeter));
            QVERIFY(document.paint(writer));
        }
        const QStringList pages = PdfPages(path);
        QVERIFY(pages.size() > 1);
        const QList<RowText> rows = RowsOf(pages);
        CompareRows(rows, document.sheet(), result);
        for (qsizetype i = 1; i < rows.size(); ++i) {
            // a page's rows follow the page before's
            QVERIFY(rows[i].page == rows[i - 1].page || rows[i].page == rows[i - 1].page + 1);
        }

        constexpr qreal kMarginPt = 15 / 25.4 * 72 - 0.5;
        const QList<PdfPage> boxes = PdfWords(path);
        QCOMPARE(boxes.size(), pages.size());
        for (const PdfPage& page : boxes) {
            const QRectF inside(kMarginPt, kMarginPt, page.size.width() - 2 * kMarginPt,
                                page.size.height() - 2 * kMarginPt);
            qreal footerTop = page.size.height();
            for (const PdfWord& word : page.words) {
                QVERIFY2(inside.contains(word.box), qPrintable(word.text));
                if (word.text == QStringLiteral("Página")) footerTop = word.box.top();
            }
            QVERIFY(footerTop < page.size.height());
            for (const PdfWord& word : page.words) {
                if (word.box.top() >= footerTop - 0.01) continue;
                QVERIFY2(word.box.bottom() <= footerTop, qPrintable(word.text));
            }
        }
    }

    // Printing with no printer at hand: a printer writing a PDF file gets the same sheet.
    void printsToAPdfFileWithoutAPrinter() {
        QTemporaryDir folder;
        const conversion::ConversionResult result = Converted(MelodyOf(62));
        const KeySheetDocument document(SheetOf(result));
        const QString path = folder.filePath(QStringLiteral("impresa.pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            document.setUpDevice(printer);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            QVERIFY(document.paint(printer));
        }
        const QStringList pages = PdfPages(path);
        CompareRows(RowsOf(pages), document.sheet(), result);
        QVERIFY(PdfInfo(path, QStringLiteral("Page size")).contains(QStringLiteral("(A4)")));
    }

    // "Páginas" of a print dialog: only the pages asked for, numbered as in the whole sheet.
    void printsThePagesAskedFor() {
        QTemporaryDir folder;
        const conversion::ConversionResult result = Converted(MelodyOf(140));
        const KeySheetDocument document(WholeSheetOf(result));
        const QString whole = SavedSheet(folder, document.sheet());
        const QList<RowText> allRows = RowsOf(PdfPages(whole));
        const int count = PdfInfo(whole, QStringLiteral("Pages")).toInt();
        QVERIFY(count >= 3);

        const QString path = folder.filePath(QStringLiteral("segunda.pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            document.setUpDevice(printer);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            QPageRanges ranges;
            ranges.addPage(2);
            printer.setPageRanges(ranges);
            QVERIFY(document.paint(printer));
        }
        const QStringList pages = PdfPages(path);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.front().contains(QStringLiteral("Página 2 de %1").arg(count)));
        const QList<RowText> rows = RowsOf(pages);
        QVERIFY(!rows.isEmpty());
        QList<int> expected;
        for (const RowText& row : allRows) {
            if (row.page == 1) expected << row.number;
        }
        QList<int> printed;
        for (const RowText& row : rows) printed << row.number;
        QCOMPARE(printed, expected);
    }
};

QTEST_MAIN(KeySheetDocumentTest)
#include "key_sheet_document_test.moc"
