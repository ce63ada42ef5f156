#pragma once

#include "reportobject.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStringList>

#include <vector>

// One laid-out object on a prepared page. Positions in 1/96 inch from the
// paper's top left corner. Text is already broken into lines.
struct PreparedItem
{
    ReportObjectKind kind = ReportObjectKind::Text;
    QString name;
    QRectF rect;
    QStringList lines;
    // The text as substituted, before it was set into lines.
    QString source;
    qreal lineHeight = 0;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    qreal gapX = 0;
    qreal gapY = 0;
    QColor color = Qt::black;
    QColor fill;
    ReportFrame frame;
    QImage image;
    bool keepAspect = true;
    bool centerPicture = false;
    // Chart: the bars' values and captions, the value labels already formatted.
    std::vector<double> chartValues;
    QStringList chartLabels;
    QStringList chartValueTexts;

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

// A page of a prepared report.
struct PreparedPage
{
    qreal width = 793.7;
    qreal height = 1122.5;
    bool landscape = false;
    QImage background;
    std::vector<PreparedItem> items;

    // The first item of that name, or nullptr.
    const PreparedItem *find(const QString &itemName) const
    {
        for (const PreparedItem &item : items) {
            if (item.name == itemName)
                return &item;
        }
        return nullptr;
    }
};

using PreparedPages = std::vector<PreparedPage>;
