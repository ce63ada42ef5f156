#pragma once

#include <QFont>
#include <QFontMetricsF>

class QPaintDevice;

// The metrics of a font as a printout sets it on paper, in 1/96 inch: measured
// at the PDF writer's resolution, where the glyphs are about 3 % wider than a
// 96 dpi screen measures them. The layout and the painter's check of a device
// of another resolution both measure here.
class PrintFontMetrics
{
public:
    // The resolution the printouts are laid out for: the PDF writer's.
    static constexpr int dpi = 600;
    // Device pixels per template unit.
    static constexpr qreal scale = dpi / 96.0;

    explicit PrintFontMetrics(const QFont &font);

    // The device that measures at `dpi`.
    static QPaintDevice *device();

    qreal horizontalAdvance(const QString &text) const;
    qreal horizontalAdvance(QChar character) const;
    qreal lineSpacing() const;
    qreal height() const;
    qreal ascent() const;

private:
    QFontMetricsF m_metrics;
};
