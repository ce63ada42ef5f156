#include "reportpainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVarLengthArray>

QRectF ReportPainter::map(const QRectF &rect) const
{
    return QRectF(rect.left() * m_scale, rect.top() * m_scale, rect.width() * m_scale,
                  rect.height() * m_scale);
}

void ReportPainter::paint(QPainter &painter, const PreparedPage &page) const
{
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

const QFontMetricsF &ReportPainter::metricsOf(const QFont &font, QPaintDevice *device) const
{
    if (!m_metrics || m_metricsDevice != device || m_metricsFont != font) {
        m_metrics.emplace(font, device);
        m_metricsFont = font;
        m_metricsDevice = device;
    }
    return *m_metrics;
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
    if (item.alignment & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - block) / 2;
    else if (item.alignment & Qt::AlignBottom)
        y = rect.bottom() - gapY - block;
    const QRectF clip = rect.adjusted(-1, -1, 1, 1);
    struct Placed
    {
        QPointF at;
        qreal advance;
    };
    QVarLengthArray<Placed, 8> placed;
    bool inside = true;
    for (const QString &line : item.lines) {
        const qreal advance = metrics.horizontalAdvance(line);
        qreal x = rect.left() + gapX;
        if (item.alignment & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - advance) / 2;
        else if (item.alignment & Qt::AlignRight)
            x = rect.right() - gapX - advance;
        const QPointF at(x, y + metrics.ascent());
        inside = inside && x >= clip.left() && x + advance <= clip.right() && y >= clip.top()
                 && y + metrics.height() <= clip.bottom();
        placed.append({at, advance});
        y += lineHeight;
    }
    // Text that fits its box needs no clip.
    if (!inside) {
        painter.save();
        painter.setClipRect(clip);
    }
    for (qsizetype i = 0; i < placed.size(); ++i)
        painter.drawText(placed.at(i).at, item.lines.at(i));
    if (!inside)
        painter.restore();
}

void ReportPainter::paintItem(QPainter &painter, const PreparedItem &item) const
{
    const QRectF rect = map(item.rect);
    switch (item.kind) {
    case ReportObjectKind::Line: {
        QPen pen(item.frame.color, item.frame.width * m_scale, item.frame.style);
        painter.setPen(pen);
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        return;
    }
    case ReportObjectKind::Rectangle: {
        if (item.fill.isValid())
            painter.fillRect(rect, item.fill);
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
            if (item.keepAspect) {
                QSizeF size = item.image.size();
                size.scale(rect.size(), Qt::KeepAspectRatio);
                target.setSize(size);
                if (item.centerPicture)
                    target.moveCenter(rect.center());
            }
            painter.drawImage(target, item.image);
        }
        paintFrame(painter, item.frame, rect);
        return;
    }
    case ReportObjectKind::Text:
        if (item.fill.isValid())
            painter.fillRect(rect, item.fill);
        paintText(painter, item, rect);
        paintFrame(painter, item.frame, rect);
        return;
    }
}
