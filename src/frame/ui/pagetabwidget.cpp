#include "pagetabwidget.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QtMath>

#include <algorithm>

namespace {

// How far into the frame its lines reach; inside, the style may fill one colour.
constexpr int borderWidth = 3;
// Frames kept, of the states seen last.
constexpr int keptFrames = 4;

// The one colour of the inside of the frame's picture, or an invalid colour
// when the style drew anything else there.
QColor plainInside(const QImage &frame, const QRect &inside)
{
    if (inside.isEmpty())
        return {};
    const QRgb colour = frame.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (line[x] != colour)
                return {};
        }
    }
    return QColor::fromRgba(colour);
}

// The four edges of the frame's rectangle, outside the inside.
void edgesOf(const QRect &all, int border, QRect edges[4])
{
    const QRect inside = all.adjusted(border, border, -border, -border);
    edges[0] = QRect(all.left(), all.top(), all.width(), border);
    edges[1] = QRect(all.left(), inside.bottom() + 1, all.width(), border);
    edges[2] = QRect(all.left(), inside.top(), border, inside.height());
    edges[3] = QRect(inside.right() + 1, inside.top(), border, inside.height());
}

} // namespace

PageTabWidget::PageTabWidget(QWidget *parent)
    : QTabWidget(parent)
{
}

PageTabWidget::Frame PageTabWidget::drawnFrame(const QStyleOptionTabWidgetFrame &option) const
{
    Frame frame;
    frame.rect = option.rect;
    frame.paletteKey = palette().cacheKey();
    frame.state = option.state;
    frame.ratio = devicePixelRatio();
    // Drawn on what lies under the frame, so that the edges are opaque and are
    // copied to the screen rather than blended.
    QImage image(option.rect.size() * frame.ratio, QImage::Format_RGB32);
    image.fill(palette().color(backgroundRole()));
    image.setDevicePixelRatio(frame.ratio);
    {
        QPainter painter(&image);
        QStyleOptionTabWidgetFrame atOrigin = option;
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &atOrigin, &painter, this);
    }
    const int border = qCeil(borderWidth * frame.ratio);
    frame.inside = plainInside(image, image.rect().adjusted(border, border, -border, -border));
    if (frame.inside.isValid()) {
        QRect edges[4];
        edgesOf(image.rect(), border, edges);
        for (int i = 0; i < 4; ++i) {
            frame.edges[i] = QPixmap::fromImage(image.copy(edges[i]));
            frame.edges[i].setDevicePixelRatio(frame.ratio);
        }
    }
    return frame;
}

void PageTabWidget::paintEvent(QPaintEvent *event)
{
    if (documentMode()) {
        QTabWidget::paintEvent(event);
        return;
    }
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    if (option.rect.isEmpty())
        return;
    const qint64 paletteKey = palette().cacheKey();
    const qreal ratio = devicePixelRatio();
    auto kept = std::find_if(m_frames.begin(), m_frames.end(), [&](const Frame &frame) {
        return frame.rect == option.rect && frame.paletteKey == paletteKey
                && frame.state == option.state && qFuzzyCompare(frame.ratio, ratio);
    });
    if (kept == m_frames.end()) {
        if (m_frames.size() >= keptFrames)
            m_frames.removeLast();
        m_frames.prepend(drawnFrame(option));
        kept = m_frames.begin();
    }
    if (!kept->inside.isValid()) {
        QTabWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(option.rect.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth),
                     kept->inside);
    QRect edges[4];
    edgesOf(option.rect, borderWidth, edges);
    for (int i = 0; i < 4; ++i)
        painter.drawPixmap(edges[i].topLeft(), kept->edges[i]);
}

void PageTabWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        m_frames.clear();
    QTabWidget::changeEvent(event);
}
