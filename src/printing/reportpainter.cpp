/*
 * Draws a prepared page on any QPainter device by scaling its 1/96 inch geometry to device units.
 * paint() lays down the background and then the items in list order, so later items cover earlier
 * ones. For each item paintItem() maps the rectangle once and passes it on; the helpers for text,
 * charts and frames expect device units and scale only gaps, line heights and pen widths
 * themselves. Font metrics are kept between calls in mutable members, so one ReportPainter must
 * not paint from two threads at once.
 */
#include "reportpainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

// At 1200 dpi the scale is 12.5, so a left edge of 10 lands at 125.
QRectF ReportPainter::map(const QRectF &rect) const
{
    return QRectF(rect.left() * m_scale, rect.top() * m_scale, rect.width() * m_scale,
                  rect.height() * m_scale);
}

void ReportPainter::paint(QPainter &painter, const PreparedPage &page) const
{
    // The image is stretched over the whole paper, margins included, and must come first or it
    // would hide the items.
    if (!page.background.isNull()) {
        painter.drawImage(QRectF(0, 0, page.width * m_scale, page.height * m_scale),
                          page.background);
    }
    for (const PreparedItem &item : page.items)
        paintItem(painter, item);
}

void ReportPainter::paintFrame(QPainter &painter, const ReportFrame &frame,
                               const QRectF &rect) const
{
    if (!frame.any())
        return;
    QPen pen(frame.color, frame.width * m_scale, frame.style);
    // Flat ends stop the sides exactly at the corners instead of running past them by half the pen
    // width.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (frame.left)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (frame.top)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (frame.right)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (frame.bottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

// Keeps one entry, for the last font and device. The returned reference lasts until a call with
// another font or device replaces the entry, so don't hold it across such a call.
const QFontMetricsF &ReportPainter::metricsOf(const QFont &font, QPaintDevice *device) const
{
    if (!m_metrics || m_metricsDevice != device || m_metricsFont != font) {
        m_metrics.emplace(font, device);
        m_metricsFont = font;
        m_metricsDevice = device;
    }
    return *m_metrics;
}

// A cache separate from metricsOf(), so paintText() can use both references side by side.
const PrintFontMetrics &ReportPainter::layoutMetricsOf(const QFont &font) const
{
    if (!m_layoutMetrics || m_layoutFont != font) {
        m_layoutMetrics.emplace(font);
        m_layoutFont = font;
    }
    return *m_layoutMetrics;
}

void ReportPainter::paintText(QPainter &painter, const PreparedItem &item,
                              const QRectF &rect) const
{
    painter.setFont(item.font);
    painter.setPen(item.color);
    const QFontMetricsF &metrics = metricsOf(item.font, painter.device());
    const qreal lineHeight = item.lineHeight * m_scale;
    const qreal gapX = item.gapX * m_scale;
    const qreal gapY = item.gapY * m_scale;
    const qreal block = lineHeight * item.lines.size();
    qreal y = rect.top() + gapY;
    // Centred text ignores gapY: a block of 40 in a box of 100 starts 30 below the top. A block
    // taller than its box starts above it, and the clip below cuts it off.
    if (item.alignment & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - block) / 2;
    else if (item.alignment & Qt::AlignBottom)
        y = rect.bottom() - gapY - block;
    // One device unit of slack on each side, so that rounding alone does not trigger clipping.
    const QRectF clip = rect.adjusted(-1, -1, 1, 1);
    struct Placed
    {
        QPointF at;
        qreal advance;
        qreal squeeze;
    };
    QVarLengthArray<Placed, 8> placed;
    bool inside = true;
    // The first pass only places the lines, because whether a clip is needed must be known before
    // anything is drawn.
    for (const QString &line : item.lines) {
        qreal advance = metrics.horizontalAdvance(line);
        // A device of another resolution sets some sizes wider than the layout
        // measured them: such a line is set narrower to the measured width, so
        // that it keeps to its cell.
        qreal squeeze = 1;
        if (!m_layoutDevice && advance > 0) {
            const qreal measured = layoutMetricsOf(item.font).horizontalAdvance(line) * m_scale;
            // Measured 100 against an advance of 104 gives a squeeze of about 0.96, and the
            // alignment below then works with 100. Lines that come out narrower than measured are
            // left alone.
            if (advance > measured) {
                squeeze = measured / advance;
                advance = measured;
            }
        }
        qreal x = rect.left() + gapX;
        if (item.alignment & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - advance) / 2;
        else if (item.alignment & Qt::AlignRight)
            x = rect.right() - gapX - advance;
        // drawText() takes the baseline, hence the ascent added to the line's top.
        const QPointF at(x, y + metrics.ascent());
        inside = inside && x >= clip.left() && x + advance <= clip.right() && y >= clip.top()
                 && y + metrics.height() <= clip.bottom();
        placed.append({at, advance, squeeze});
        y += lineHeight;
    }
    // Text that fits its box needs no clip.
    if (!inside) {
        painter.save();
        painter.setClipRect(clip);
    }
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const Placed &line = placed.at(i);
        if (line.squeeze < 1) {
            // Moving the origin to the line's start first lets the scale narrow the glyphs without
            // shifting where the line begins.
            painter.save();
            painter.translate(line.at);
            painter.scale(line.squeeze, 1);
            painter.drawText(QPointF(0, 0), item.lines.at(i));
            painter.restore();
        } else {
            painter.drawText(line.at, item.lines.at(i));
        }
    }
    if (!inside)
        painter.restore();
}

// A step of 1, 2 or 5 times a power of ten that divides the highest value
// into at most five parts.
static double chartStep(double highest)
{
    // The logarithm below needs a positive number; a chart without positive values gets an axis
    // from 0 to 1.
    if (highest <= 0)
        return 1;
    // For 130, raw is 26 and power 10; 10 and 20 are too small, so the step is 50 and paintChart()
    // draws three parts up to 150.
    const double raw = highest / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw)
            return factor * power;
    }
    return 10 * power;
}

static QString axisText(double value)
{
    QString text = QString::number(value, 'f', 0);
    // Groups from the right, 1234567 becoming "1 234 567", and stops at a minus sign so that
    // "-123" gets no space after it.
    for (int i = text.size() - 3; i > 0 && text.at(i - 1) != QLatin1Char('-'); i -= 3)
        text.insert(i, QLatin1Char(' '));
    return text;
}

void ReportPainter::paintChart(QPainter &painter, const PreparedItem &item,
                               const QRectF &rect) const
{
    const int count = static_cast<int>(item.chartValues.size());
    painter.save();
    painter.setFont(item.font);
    const QFontMetricsF &metrics = metricsOf(item.font, painter.device());
    // Starting from zero keeps the axis based at zero even if all values are negative.
    double highest = 0;
    for (double value : item.chartValues)
        highest = std::max(highest, value);
    const double step = chartStep(highest);
    const int steps = std::max(1, static_cast<int>(std::ceil(highest / step)));
    const double top = step * steps;
    qreal axisWidth = 0;
    for (int i = 0; i <= steps; ++i)
        axisWidth = std::max(axisWidth, metrics.horizontalAdvance(axisText(step * i)));
    const qreal line = metrics.height();
    // The room around the plot is counted in text lines: one and a half above for the value over
    // the tallest bar, two below for the captions, half a line on the right, and the widest axis
    // text plus one line on the left.
    const QRectF plot(rect.left() + axisWidth + line, rect.top() + line * 1.5,
                      rect.width() - axisWidth - line * 1.5, rect.height() - line * 3.5);
    QPen grid(QColor(0xc8, 0xc8, 0xc8), std::max<qreal>(1, 0.5 * m_scale));
    for (int i = 0; i <= steps; ++i) {
        const qreal y = plot.bottom() - plot.height() * i / steps;
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        const QString text = axisText(step * i);
        painter.drawText(QPointF(plot.left() - line / 2 - metrics.horizontalAdvance(text),
                                 y + metrics.ascent() / 2 - metrics.descent() / 2),
                         text);
    }
    if (count > 0) {
        // Each bar takes the middle 70 percent of its slot: with a slot of 200 it starts 30 in and
        // is 140 wide.
        const qreal slot = plot.width() / count;
        for (int i = 0; i < count; ++i) {
            // A negative value gets no bar, but its value text and caption are still drawn.
            const double value = std::max(0.0, item.chartValues[i]);
            const qreal height = top > 0 ? plot.height() * value / top : 0;
            const QRectF bar(plot.left() + slot * i + slot * 0.15, plot.bottom() - height,
                             slot * 0.7, height);
            if (height > 0)
                painter.fillRect(bar, QColor(0x3a, 0x6e, 0xb5));
            painter.setPen(Qt::black);
            const QString valueText = item.chartValueTexts.value(i);
            const qreal valueWidth = metrics.horizontalAdvance(valueText);
            // A value text wider than its slot is left out, as it would run into its neighbours;
            // captions are drawn whatever their width.
            if (valueWidth <= slot)
                painter.drawText(QPointF(bar.center().x() - valueWidth / 2,
                                         bar.top() - metrics.descent() - line * 0.2),
                                 valueText);
            const QString label = item.chartLabels.value(i);
            const qreal labelWidth = metrics.horizontalAdvance(label);
            painter.drawText(QPointF(bar.center().x() - labelWidth / 2,
                                     plot.bottom() + line * 0.3 + metrics.ascent()),
                             label);
        }
    }
    // The axes come last so that they cover the grid and the feet of the bars.
    painter.setPen(QPen(Qt::black, std::max<qreal>(1, m_scale)));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.restore();
}

void ReportPainter::paintItem(QPainter &painter, const PreparedItem &item) const
{
    const QRectF rect = map(item.rect);
    switch (item.kind) {
    case ReportObjectKind::Line: {
        QPen pen(item.frame.color, item.frame.width * m_scale, item.frame.style);
        painter.setPen(pen);
        // The line is the box's diagonal, so a height of zero gives a horizontal rule and a width
        // of zero a vertical one.
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        return;
    }
    case ReportObjectKind::Rectangle: {
        if (item.fill.isValid())
            painter.fillRect(rect, item.fill);
        // A rectangle has its full outline whichever sides its frame names, so a copy with all
        // four set is painted.
        ReportFrame frame = item.frame;
        frame.left = frame.top = frame.right = frame.bottom = true;
        paintFrame(painter, frame, rect);
        return;
    }
    case ReportObjectKind::Picture: {
        if (item.fill.isValid())
            painter.fillRect(rect, item.fill);
        if (!item.image.isNull()) {
            QRectF target = rect;
            // A 200 x 100 image in a 100 x 100 box becomes 100 x 50, at the top left or, when
            // centred, 25 lower.
            if (item.keepAspect) {
                QSizeF size = item.image.size();
                size.scale(rect.size(), Qt::KeepAspectRatio);
                target.setSize(size);
                if (item.centerPicture)
                    target.moveCenter(rect.center());
            }
            painter.drawImage(target, item.image);
        }
        // The frame follows the item's box, not the fitted image, and is drawn over both fill and
        // picture.
        paintFrame(painter, item.frame, rect);
        return;
    }
    case ReportObjectKind::Chart:
        if (item.fill.isValid())
            painter.fillRect(rect, item.fill);
        paintChart(painter, item, rect);
        paintFrame(painter, item.frame, rect);
        return;
    case ReportObjectKind::Text:
        if (item.fill.isValid())
            painter.fillRect(rect, item.fill);
        paintText(painter, item, rect);
        paintFrame(painter, item.frame, rect);
        return;
    }
}
