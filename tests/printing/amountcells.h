#pragma once

#include <printing/preparedpage.h>

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

// Whether an item prints an amount of thousands as the printouts write it
// ("9 999 999,99"), possibly broken after a thousands' blank onto a second line.
inline bool holdsAmount(const PreparedItem &item)
{
    static const QRegularExpression amount(QStringLiteral("\\d{1,3}(\\s\\d{3})+,\\d\\d"));
    return amount.match(item.lines.join(QLatin1Char(' '))).hasMatch();
}

// Whether a text item's lines fit its cell, as measured on a 96 dpi device: no line
// wider than the cell, no more lines than its height holds.
inline bool fitsItsCell(const PreparedItem &item)
{
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    const QFontMetricsF metrics(item.font, &device);
    bool fits = item.lines.size() * item.lineHeight + 2 * item.gapY <= item.rect.height() + 0.5;
    for (const QString &line : item.lines)
        fits = fits && metrics.horizontalAdvance(line) <= item.rect.width() - 2 * item.gapX;
    return fits;
}

// Every amount item of the pages set below 7 pt or not fitting its cell, as
// "name=line|line@size".
inline QStringList unreadableAmounts(const PreparedPages &pages)
{
    QStringList found;
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            if (item.kind != ReportObjectKind::Text || !holdsAmount(item))
                continue;
            if (!fitsItsCell(item) || item.font.pointSizeF() < 7 - 1e-6)
                found << QStringLiteral("%1=%2@%3")
                                 .arg(item.name, item.lines.join(QLatin1Char('|')))
                                 .arg(item.font.pointSizeF());
        }
    }
    return found;
}
