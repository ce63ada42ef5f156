/*
 * Measures text at 600 dpi on a one-pixel image and divides by the 6.25 device pixels in a
 * template unit, which gives widths and heights in 1/96 inch.
 */
#include "printfontmetrics.h"

#include <QImage>

PrintFontMetrics::PrintFontMetrics(const QFont &font)
    : m_metrics(font, device())
{
}

QPaintDevice *PrintFontMetrics::device()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // QImage keeps its resolution in whole dots per metre: 600 / 0.0254 rounds to 23622.
        const int dotsPerMeter = qRound(dpi / 0.0254);
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return &image;
}

qreal PrintFontMetrics::horizontalAdvance(const QString &text) const
{
    return m_metrics.horizontalAdvance(text) / scale;
}

qreal PrintFontMetrics::horizontalAdvance(QChar character) const
{
    return m_metrics.horizontalAdvance(character) / scale;
}

qreal PrintFontMetrics::lineSpacing() const
{
    return m_metrics.lineSpacing() / scale;
}

qreal PrintFontMetrics::height() const
{
    return m_metrics.height() / scale;
}

qreal PrintFontMetrics::ascent() const
{
    return m_metrics.ascent() / scale;
}
