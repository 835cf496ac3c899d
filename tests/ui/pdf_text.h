#pragma once

// What a PDF says, read with poppler's tools as a person's PDF reader would: its text (as
// selecting all of it gives), page by page, and its pages' size.

#include <QList>
#include <QPointF>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace tecloria::testing {

// The text of each page, each line of the page a line, laid out as on the page (pdftotext
// -layout); empty when the file cannot be read.
inline QStringList PdfPages(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral(TECLORIA_PDFTOTEXT),
               {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// What pdfinfo says of the file: "Pages", "Page size", "Title" ...
inline QString PdfInfo(const QString& path, const QString& field) {
    QProcess tool;
    tool.start(QStringLiteral(TECLORIA_PDFINFO), {path});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return {};
    const QString output = QString::fromUtf8(tool.readAllStandardOutput());
    const QString start = field + QLatin1Char(':');
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(start)) return line.mid(start.size()).trimmed();
    }
    return {};
}

// A word on a page and its box in points, from the page's top left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

struct PdfPage {
    QSizeF size;  // in points
    QList<PdfWord> words;
};

// Every word of every page where it lies (pdftotext -bbox).
inline QList<PdfPage> PdfWords(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral(TECLORIA_PDFTOTEXT),
               {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return {};
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" )re"
        R"re(xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfPage> pages;
    for (const QRegularExpressionMatch& m : tag.globalMatch(html)) {
        if (!m.captured(1).isEmpty()) {
            pages.append({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        } else if (!pages.isEmpty()) {
            const QPointF from(m.captured(3).toDouble(), m.captured(4).toDouble());
            const QPointF to(m.captured(5).toDouble(), m.captured(6).toDouble());
            QString text = m.captured(7);
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            pages.back().words.append({text, QRectF(from, to)});
        }
    }
    return pages;
}

// The text with every run of blanks and line breaks made one space, to find a sentence however
// the page wrapped it.
inline QString Flat(const QString& text) { return text.simplified(); }

}  // namespace tecloria::testing
