#include "plaincelldelegate.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyle>
#include <QtMath>

void PlainCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const QStyle::State special = QStyle::State_Selected | QStyle::State_HasFocus;
    const QString text = index.data(Qt::DisplayRole).toString();
    if ((option.state & special) || index.data(Qt::DecorationRole).isValid()
        || text.contains(QLatin1Char('\n'))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if (text.isEmpty())
        return;
    const QWidget *view = option.widget;
    const QStyle *style = view ? view->style() : nullptr;
    // The text keeps the style's margins.
    const int margin = style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1
                             : 3;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const Qt::Alignment align = alignment.isValid()
            ? Qt::Alignment(alignment.toInt())
            : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled)
            ? QPalette::Disabled
            : option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
    const QFontMetricsF metrics(option.font);
    QString shown = text;
    qreal width = metrics.horizontalAdvance(shown);
    if (width > textRect.width()) {
        // A grid that wraps words cuts a long text after its last whole word
        // that fits: the style's layout does that.
        if (option.features & QStyleOptionViewItem::WrapText) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        shown = option.fontMetrics.elidedText(text, option.textElideMode, textRect.width());
        width = metrics.horizontalAdvance(shown);
    }
    painter->save();
    painter->setFont(option.font);
    painter->setPen(foreground.canConvert<QBrush>() ? qvariant_cast<QBrush>(foreground).color()
                                                      : option.palette.color(group, QPalette::Text));
    // Placed as the style places a one-line text layout: the line's height,
    // rounded up, aligned in the cell's text rectangle, the baseline at its
    // ascent; across, the text's own width aligned in the rectangle.
    const QRect placed = QStyle::alignedRect(
            option.direction, align, QSize(qCeil(width), qCeil(metrics.ascent() + metrics.descent())),
            textRect);
    const Qt::Alignment across = QStyle::visualAlignment(option.direction, align);
    qreal left = textRect.left();
    if (across & Qt::AlignRight)
        left += textRect.width() - width;
    else if (across & Qt::AlignHCenter)
        left += (textRect.width() - width) / 2;
    painter->drawText(QPointF(left, placed.top() + metrics.ascent()), shown);
    painter->restore();
}
