#pragma once

#include <printing/preparedpage.h>
#include <printing/report.h>
#include <printing/textfit.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QPdfWriter>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <string>
#include <utility>

// Whether an item prints an amount of thousands as the printouts write it
// ("9 999 999,99"), possibly broken after a thousands' blank onto a second line.
inline bool holdsAmount(const PreparedItem &item)
{
    static const QRegularExpression amount(QStringLiteral("\\d{1,3}(\\s\\d{3})+,\\d\\d"));
    return amount.match(item.lines.join(QLatin1Char(' '))).hasMatch();
}

// A font's metrics as the PDF of a printout sets it (a PDF writer of 600 dpi), in
// template units (1/96 inch), wider than a 96 dpi image measures at some sizes.
class PdfMetrics
{
public:
    explicit PdfMetrics(const QFont &font) : m_metrics(font, &writer()) {}

    qreal advance(const QString &text) const { return m_metrics.horizontalAdvance(text) / s_scale; }
    qreal height() const { return m_metrics.height() / s_scale; }

private:
    static constexpr int s_dpi = 600;
    static constexpr qreal s_scale = s_dpi / 96.0;

    // Measuring needs no page: the writer only answers its resolution.
    static QPdfWriter &writer()
    {
        static QBuffer buffer;
        static QPdfWriter pdf(&buffer);
        if (pdf.resolution() != s_dpi)
            pdf.setResolution(s_dpi);
        return pdf;
    }

    QFontMetricsF m_metrics;
};

// Whether a text item's lines fit its cell, as the PDF sets them: no line
// wider than the cell, no more lines than its height holds.
inline bool fitsItsCell(const PreparedItem &item)
{
    const PdfMetrics metrics(item.font);
    bool fits = item.lines.size() * item.lineHeight + 2 * item.gapY <= item.rect.height() + 0.5;
    for (const QString &line : item.lines)
        fits = fits && metrics.advance(line) <= item.rect.width() - 2 * item.gapX;
    return fits;
}

// Every amount item of the pages set below `smallest` points (7, or the smallest
// size of amounts where no column has room for them) or not fitting its cell, as
// "name=line|line@size".
inline QStringList unreadableAmounts(const PreparedPages &pages, qreal smallest = 7)
{
    QStringList found;
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            if (item.kind != ReportObjectKind::Text || !holdsAmount(item))
                continue;
            if (!fitsItsCell(item) || item.font.pointSizeF() < smallest - 1e-6)
                found << QStringLiteral("%1=%2@%3")
                                 .arg(item.name, item.lines.join(QLatin1Char('|')))
                                 .arg(item.font.pointSizeF());
        }
    }
    return found;
}

// Where the lines of a text item print in the PDF, as the painter sets them into
// the cell.
inline QRectF textBlock(const PreparedItem &item)
{
    const PdfMetrics metrics(item.font);
    qreal width = 0;
    for (const QString &line : item.lines)
        width = qMax(width, metrics.advance(line));
    const qreal block = item.lineHeight * item.lines.size();
    qreal top = item.rect.top() + item.gapY;
    if (item.alignment & Qt::AlignVCenter)
        top = item.rect.top() + (item.rect.height() - block) / 2;
    else if (item.alignment & Qt::AlignBottom)
        top = item.rect.bottom() - item.gapY - block;
    qreal left = item.rect.left() + item.gapX;
    if (item.alignment & Qt::AlignRight)
        left = item.rect.right() - item.gapX - width;
    else if (item.alignment & Qt::AlignHCenter)
        left = item.rect.center().x() - width / 2;
    return QRectF(left, top, width, block);
}

// Every text item of the pages with a line that prints beyond its cell in the PDF
// (where the painter cuts it off), as "page:name=line@size".
inline QStringList textsOutsideTheirCells(const PreparedPages &pages)
{
    QStringList found;
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const PreparedItem &item : pages[p].items) {
            if (item.kind != ReportObjectKind::Text || item.lines.isEmpty())
                continue;
            const PdfMetrics metrics(item.font);
            const QRectF block = textBlock(item);
            const QRectF cell = item.rect.adjusted(-0.5, -0.5, 0.5, 0.5);
            const qreal lastBottom =
                    block.top() + (item.lines.size() - 1) * item.lineHeight + metrics.height();
            for (const QString &line : item.lines) {
                const qreal width = metrics.advance(line);
                qreal left = item.rect.left() + item.gapX;
                if (item.alignment & Qt::AlignRight)
                    left = item.rect.right() - item.gapX - width;
                else if (item.alignment & Qt::AlignHCenter)
                    left = item.rect.center().x() - width / 2;
                if (line.trimmed().isEmpty())
                    continue;
                if (left < cell.left() || left + width > cell.right() || block.top() < cell.top()
                    || lastBottom > cell.bottom())
                    found << QStringLiteral("%1:%2=%3@%4")
                                     .arg(p)
                                     .arg(item.name, line)
                                     .arg(item.font.pointSizeF());
            }
        }
    }
    return found;
}

// Every text a rule runs through on the pages: a line object or the top or bottom
// edge of another cell's frame inside the text's lines, as "page:name=text/rule".
inline QStringList crossedTexts(const PreparedPages &pages)
{
    QStringList found;
    for (size_t p = 0; p < pages.size(); ++p) {
        const auto &items = pages[p].items;
        for (const PreparedItem &text : items) {
            if (text.kind != ReportObjectKind::Text || text.text().trimmed().isEmpty())
                continue;
            const QRectF block = textBlock(text);
            for (const PreparedItem &rule : items) {
                if (&rule == &text)
                    continue;
                QList<qreal> edges;
                if (rule.kind == ReportObjectKind::Line && rule.rect.height() < 0.5)
                    edges << rule.rect.top();
                if (rule.frame.top)
                    edges << rule.rect.top();
                if (rule.frame.bottom)
                    edges << rule.rect.bottom();
                const bool across = rule.rect.left() < block.right() - 1
                        && rule.rect.right() > block.left() + 1;
                for (qreal y : edges) {
                    if (across && y > block.top() + 1 && y < block.bottom() - 1)
                        found << QStringLiteral("%1:%2=%3/%4").arg(p).arg(text.name,
                                                                       text.text(), rule.name);
                }
            }
        }
    }
    return found;
}

// Pairs of texts whose lines print over each other, as "page:name/name".
inline QStringList overlappingTexts(const PreparedPages &pages)
{
    QStringList found;
    for (size_t p = 0; p < pages.size(); ++p) {
        const auto &items = pages[p].items;
        for (size_t a = 0; a < items.size(); ++a) {
            if (items[a].kind != ReportObjectKind::Text || items[a].text().trimmed().isEmpty())
                continue;
            for (size_t b = a + 1; b < items.size(); ++b) {
                if (items[b].kind != ReportObjectKind::Text
                    || items[b].text().trimmed().isEmpty())
                    continue;
                const QRectF both = textBlock(items[a]).intersected(textBlock(items[b]));
                if (both.width() > 1 && both.height() > 1)
                    found << QStringLiteral("%1:%2/%3").arg(p).arg(items[a].name, items[b].name);
            }
        }
    }
    return found;
}

// The rows of cells that do not keep in line: on each page, the n-th cell of each
// name in `sameTop` must share its top with the n-th of the others, the n-th of each
// name in `sameBottom` its bottom; names missing from a page are left out. Found as
// "page:row:name=top-bottom ...".
inline QStringList misalignedRows(const PreparedPages &pages, const QStringList &sameTop,
                                  const QStringList &sameBottom)
{
    QStringList found;
    for (size_t p = 0; p < pages.size(); ++p) {
        QHash<QString, QList<QRectF>> cells;
        for (const PreparedItem &item : pages[p].items)
            cells[item.name] << item.rect;
        int rows = 0;
        for (const QString &name : sameTop + sameBottom)
            rows = qMax(rows, int(cells.value(name).size()));
        for (int row = 0; row < rows; ++row) {
            for (const auto &[names, bottom] :
                 {std::pair{sameTop, false}, std::pair{sameBottom, true}}) {
                QList<qreal> edges;
                QStringList described;
                for (const QString &name : names) {
                    const QList<QRectF> &rects = cells[name];
                    if (rects.isEmpty())
                        continue;
                    const QRectF rect = row < rects.size() ? rects[row] : QRectF();
                    edges << (bottom ? rect.bottom() : rect.top());
                    described << QStringLiteral("%1=%2-%3").arg(name).arg(rect.top()).arg(
                            rect.bottom());
                }
                if (!edges.isEmpty()
                    && *std::max_element(edges.begin(), edges.end())
                                    - *std::min_element(edges.begin(), edges.end())
                            > 0.5)
                    found << QStringLiteral("%1:%2:%3").arg(p).arg(row).arg(described.join(' '));
            }
        }
    }
    return found;
}

// The items that print `amount` ("1 869 918,70") broken over two lines, or below
// 7 pt, as "name=line|line@size"; and whether some item prints it whole.
inline QStringList brokenAmount(const PreparedPages &pages, const QString &amount,
                                bool *printedWhole = nullptr)
{
    QStringList found;
    bool whole = false;
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            if (item.kind != ReportObjectKind::Text
                || !item.lines.join(QLatin1Char(' ')).simplified().contains(amount))
                continue;
            bool oneLine = false;
            for (const QString &line : item.lines)
                oneLine = oneLine || line.contains(amount);
            if (oneLine && item.font.pointSizeF() >= 7 - 1e-6 && fitsItsCell(item))
                whole = true;
            else
                found << QStringLiteral("%1=%2@%3")
                                 .arg(item.name, item.lines.join(QLatin1Char('|')))
                                 .arg(item.font.pointSizeF());
        }
    }
    if (printedWhole)
        *printedWhole = whole;
    return found;
}

// The amounts ("1 999 999,98") that an item breaks over two of its lines, as
// "name=line|line".
inline QStringList splitAmounts(const PreparedPages &pages)
{
    static const QRegularExpression amount(
            QStringLiteral("\\d{1,3}(?:[ \\x{00A0}]\\d{3})*,\\d\\d"));
    QStringList found;
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            if (item.kind != ReportObjectKind::Text || item.lines.size() < 2)
                continue;
            auto it = amount.globalMatch(item.lines.join(QLatin1Char(' ')));
            while (it.hasNext()) {
                const QString figure = it.next().captured(0);
                bool whole = false;
                for (const QString &line : item.lines)
                    whole = whole || line.contains(figure);
                if (!whole) {
                    found << QStringLiteral("%1=%2").arg(item.name,
                                                         item.lines.join(QLatin1Char('|')));
                    break;
                }
            }
        }
    }
    return found;
}

// The text items whose lines break inside a word of their text (a break after a
// blank, a slash or a hyphen is between words), as "name=line|line@size". Texts
// set with a hyphen of their own (amounts in words) are left out.
inline QStringList wordsBrokenInside(const PreparedPages &pages)
{
    QStringList found;
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            if (item.kind != ReportObjectKind::Text || item.lines.size() < 2)
                continue;
            QString source = item.source;
            source.remove(QLatin1Char('\r'));
            source.replace(QChar(0x00A0), QLatin1Char(' '));
            qsizetype at = 0;
            bool broken = false;
            for (qsizetype i = 0; i < item.lines.size() && at >= 0; ++i) {
                const QString &line = item.lines.at(i);
                at = line.isEmpty() ? at : source.indexOf(line, at);
                if (at < 0)
                    break;
                at += line.size();
                if (i + 1 == item.lines.size() || line.isEmpty() || at >= source.size())
                    continue;
                const QChar next = source.at(at);
                const QChar last = source.at(at - 1);
                broken = broken
                        || !(next.isSpace() || last == QLatin1Char('/')
                             || last == QLatin1Char('-'));
            }
            if (broken && at >= 0)
                found << QStringLiteral("%1=%2@%3")
                                 .arg(item.name, item.lines.join(QLatin1Char('|')))
                                 .arg(item.font.pointSizeF());
        }
    }
    return found;
}

// The text items of the pages printed under `smallest` points, as
// "page:name=text@size".
inline QStringList textsUnder(const PreparedPages &pages, qreal smallest)
{
    QStringList found;
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const PreparedItem &item : pages[p].items) {
            if (item.kind == ReportObjectKind::Text && !item.text().trimmed().isEmpty()
                && item.font.pointSizeF() < smallest - 1e-6)
                found << QStringLiteral("%1:%2=%3@%4")
                                 .arg(p)
                                 .arg(item.name, item.lines.join(QLatin1Char('|')).left(40))
                                 .arg(item.font.pointSizeF());
        }
    }
    return found;
}

// The amount columns whose captions print narrower than designed, as
// "page:name=width<designed".
inline QStringList columnsNarrowed(const PreparedPages &pages, const QHash<QString, qreal> &designed)
{
    QStringList found;
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const PreparedItem &item : pages[p].items) {
            const auto it = designed.constFind(item.name);
            if (it != designed.cend() && item.rect.width() < *it - 0.01)
                found << QStringLiteral("%1:%2=%3<%4").arg(p).arg(item.name).arg(
                                 item.rect.width()).arg(*it);
        }
    }
    return found;
}

// The amount columns of each column set, with the width the template (as its
// printout's hooks set it up) gives each: columns whose cells print amounts.
inline QHash<QString, qreal> designedAmountColumns(Report &report)
{
    QSet<QString> members;
    for (const ReportColumnSet &set : report.layout().columnSets) {
        for (const QString &name : set.columns) {
            if (name != set.elastic)
                members.insert(name);
        }
    }
    QHash<QString, qreal> designed;
    for (const ReportBand &band : report.layout().bands) {
        for (const ReportObject &object : band.objects) {
            if (members.contains(object.follows) && TextFit::isAmountFormat(object.format)) {
                if (const ReportObject *caption = report.findObject(object.follows))
                    designed.insert(caption->name, caption->width);
            }
        }
    }
    return designed;
}

// A list of findings as one readable text for a test's expectation ("" when none).
inline std::string listed(const QStringList &found)
{
    return found.join(QLatin1Char('\n')).toStdString();
}
