#pragma once

#include "preparedpage.h"
#include "printfontmetrics.h"

#include <QFont>
#include <QFontMetricsF>

#include <optional>

class QPainter;

// Paints prepared pages. `dpi` is the device's resolution; the painter's
// origin must be the paper's top left corner.
class ReportPainter
{
public:
    explicit ReportPainter(qreal dpi)
        : m_scale(dpi / 96.0)
        , m_layoutDevice(qAbs(dpi - PrintFontMetrics::dpi) < 0.5)
    {
    }

    void paint(QPainter &painter, const PreparedPage &page) const;

private:
    void paintItem(QPainter &painter, const PreparedItem &item) const;
    void paintText(QPainter &painter, const PreparedItem &item, const QRectF &rect) const;
    void paintChart(QPainter &painter, const PreparedItem &item, const QRectF &rect) const;
    void paintFrame(QPainter &painter, const ReportFrame &frame, const QRectF &rect) const;
    QRectF map(const QRectF &rect) const;
    // The metrics of the font on the painter's device, kept while the font repeats.
    const QFontMetricsF &metricsOf(const QFont &font, QPaintDevice *device) const;
    // The metrics the layout measured the font with, kept likewise.
    const PrintFontMetrics &layoutMetricsOf(const QFont &font) const;

    qreal m_scale;
    // Whether the device has the resolution the pages were laid out for.
    bool m_layoutDevice;
    mutable QFont m_metricsFont;
    mutable QPaintDevice *m_metricsDevice = nullptr;
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable QFont m_layoutFont;
    mutable std::optional<PrintFontMetrics> m_layoutMetrics;
};
