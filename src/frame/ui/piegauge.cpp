#include "piegauge.h"

#include <QPainter>

static const QColor s_backColor(243, 243, 243);
static const QColor s_foreColor(234, 234, 234);
static const QColor s_textColor(58, 87, 183);

PieGauge::PieGauge(QWidget *parent) : QWidget(parent)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    font.setBold(true);
    setFont(font);
}

void PieGauge::setRange(int minValue, int maxValue)
{
    m_minValue = minValue;
    m_maxValue = qMax(minValue, maxValue);
    setProgress(m_progress);
}

void PieGauge::setProgress(int progress)
{
    const int bounded = qBound(m_minValue, progress, m_maxValue);
    if (bounded == m_progress)
        return;
    m_progress = bounded;
    repaint();
}

int PieGauge::percentDone() const
{
    if (m_maxValue == m_minValue)
        return 0;
    return (m_progress - m_minValue) * 100 / (m_maxValue - m_minValue);
}

void PieGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), s_backColor);
    const QRectF pie = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(pie);
    painter.setBrush(s_foreColor);
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawPie(pie, 90 * 16, -percentDone() * 360 * 16 / 100);
    painter.setPen(s_textColor);
    painter.drawText(rect(), Qt::AlignCenter, QString::number(percentDone()) + QLatin1Char('%'));
}
