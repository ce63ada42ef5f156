#pragma once

#include "preparedpage.h"

#include <QFont>
#include <QFontMetricsF>

#include <optional>

class QPainter;

// Paints prepared pages. `dpi` is the device's resolution; the painter's
// origin must be the paper's top left corner.
class ReportPainter
{
public:
    explicit ReportPainter(qreal dpi) : m_scale(dpi / 96.0) {}

    void paint(QPainter &painter, const PreparedPage &page) const;

private:
    void paintItem(QPainter &painter, const PreparedItem &item) const;
    void paintText(QPainter &painter, const PreparedItem &item, const QRectF &rect) const;
    void paintChart(QPainter &painter, const PreparedItem &item, const QRectF &rect) const;
    void paintFrame(QPainter &painter, const ReportFrame &frame, const QRectF &rect) const;
    QRectF map(const QRectF &rect) const;
    // The metrics of the font on the painter's device, kept while the font repeats.
    const QFontMetricsF &metricsOf(const QFont &font, QPaintDevice *device) const;

    qreal m_scale;
    mutable QFont m_metricsFont;
    mutable QPaintDevice *m_metricsDevice = nullptr;
    mutable std::optional<QFontMetricsF> m_metrics;
};
