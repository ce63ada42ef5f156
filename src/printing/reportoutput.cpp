/*
 * Turns prepared pages into a text listing, a PDF file or sheets on a printer. The two painted
 * outputs follow one path: the layout comes from the first page, a QPainter is started on the
 * device, and a ReportPainter built from the device's resolution draws page after page. The PDF is
 * collected in memory and handed to writeWholeFile in one piece, while the text listing needs no
 * device at all.
 */
#include "reportoutput.h"

#include "reportpainter.h"

#include <frame/wholefilewriter.h>

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>

static QString kindLetter(ReportObjectKind kind)
{
    switch (kind) {
    case ReportObjectKind::Text: return QStringLiteral("T");
    case ReportObjectKind::Picture: return QStringLiteral("P");
    case ReportObjectKind::Line: return QStringLiteral("L");
    case ReportObjectKind::Rectangle: return QStringLiteral("R");
    case ReportObjectKind::Chart: return QStringLiteral("C");
    }
    return QString();
}

QString reportTextDump(const PreparedPages &pages)
{
    QString out;
    int number = 0;
    for (const PreparedPage &page : pages) {
        out += QStringLiteral("--- page %1 ---\n").arg(++number);
        for (const PreparedItem &item : page.items) {
            out += QStringLiteral("%1 %2 %3,%4 %5x%6")
                           .arg(kindLetter(item.kind), item.name)
                           .arg(std::lround(item.rect.left()))
                           .arg(std::lround(item.rect.top()))
                           .arg(std::lround(item.rect.width()))
                           .arg(std::lround(item.rect.height()));
            // A text item without lines still gets its bars and ends in " ||".
            if (item.kind == ReportObjectKind::Text)
                out += QStringLiteral(" |") + item.lines.join(QStringLiteral("|")) + QLatin1Char('|');
            for (int i = 0; i < item.chartLabels.size(); ++i)
                out += QStringLiteral(" %1=%2").arg(item.chartLabels.at(i),
                                                    item.chartValueTexts.value(i));
            out += QLatin1Char('\n');
        }
    }
    return out;
}

// QPageLayout wants the upright size plus an orientation, so a landscape page of 1122.5 x 793.7 is
// first turned to 793.7 x 1122.5, about 210 x 297 mm.
static QPageLayout pageLayout(const PreparedPage &page)
{
    // The page size is stored in 1/96 inch; portrait width and height for the page size.
    const qreal w = page.landscape ? page.height : page.width;
    const qreal h = page.landscape ? page.width : page.height;
    QPageSize size(QSizeF(w * 25.4 / 96.0, h * 25.4 / 96.0), QPageSize::Millimeter);
    // Within one unit of A4 the named size is used, so rounded numbers do not yield a custom
    // paper.
    if (std::fabs(w - 793.7) < 1 && std::fabs(h - 1122.5) < 1)
        size = QPageSize(QPageSize::A4);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

bool writeReportPdf(const PreparedPages &pages, const QString &path, QString *error,
                    const QString &title)
{
    if (pages.empty()) {
        if (error)
            *error = QStringLiteral("no pages");
        return false;
    }
    // Made in memory first, so that a failed write keeps an older PDF of the same name.
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    {
        // The block ends painter and writer before the buffer is closed and its bytes are written.
        QPdfWriter writer(&file);
        // At the layout's own resolution ReportPainter has no need to narrow lines.
        writer.setResolution(PrintFontMetrics::dpi);
        writer.setTitle(title);
        writer.setPageLayout(pageLayout(pages.front()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error)
                *error = QStringLiteral("cannot start the PDF");
            return false;
        }
        const ReportPainter reportPainter(writer.resolution());
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                // A changed layout takes effect with the next newPage(), so it has to be set
                // first.
                writer.setPageLayout(pageLayout(pages[i]));
                writer.newPage();
            }
            reportPainter.paint(painter, pages[i]);
        }
        painter.end();
    }
    file.close();
    return writeWholeFile(path, bytes, error);
}

bool printReportPages(const PreparedPages &pages, QPrinter &printer)
{
    if (pages.empty())
        return false;
    // Puts the origin at the paper's corner, as ReportPainter expects, not at the printable
    // area's.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(pages.front()));
    // Repeats the whole set: three pages in two copies come out as 1 2 3 1 2 3.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const ReportPainter reportPainter(printer.resolution());
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (const PreparedPage &page : pages) {
            // begin() has already opened the first sheet; a newPage() before it would leave a
            // blank one.
            if (!first && !printer.newPage()) {
                painter.end();
                return false;
            }
            first = false;
            reportPainter.paint(painter, page);
        }
    }
    return painter.end();
}
