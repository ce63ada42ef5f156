#include "valuelinesdelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// A date ("2026-12-16", "16.12.2026", "16/12/2026") is one word, however narrow its cell.
bool isDate(const QString &text)
{
    static const QRegularExpression date(QStringLiteral(
            "^\\s*(\\d{4}[-./]\\d{1,2}[-./]\\d{1,2}|\\d{1,2}[-./]\\d{1,2}[-./]\\d{4})\\s*$"));
    return date.match(text).hasMatch();
}

// Whether a line may end after the character at `i`: after a blank between words and after
// the "/" of a document number ("12/2026/A"), never inside a word, a number, an amount
// ("9 999 999,00": its blanks stand between digits) or a date.
bool breaksAfter(const QString &text, qsizetype i)
{
    const QChar character = text.at(i);
    if (character.isSpace()) {
        const bool digitBefore = i > 0 && text.at(i - 1).isDigit();
        const bool digitAfter = i + 1 < text.size() && text.at(i + 1).isDigit();
        return !(digitBefore && digitAfter);
    }
    return character == QLatin1Char('/');
}

// The text cut where a line may end: "12/2026/A" is "12/", "2026/", "A"; a date is whole.
QStringList pieces(const QString &text)
{
    if (isDate(text))
        return {text};
    QStringList result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (breaksAfter(text, i) && i + 1 < text.size() && !text.at(i + 1).isSpace()) {
            result << text.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    if (start < text.size())
        result << text.mid(start);
    return result;
}

qreal shownWidth(const QString &line, const QFontMetricsF &metrics)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return metrics.horizontalAdvance(line.left(end));
}

} // namespace

QStringList ValueLinesDelegate::lines(const QString &text, const QFontMetricsF &metrics,
                                      qreal width)
{
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || metrics.horizontalAdvance(text) <= width)
        return {text};
    QStringList result;
    QString line;
    for (const QString &piece : pieces(text)) {
        if (!line.isEmpty() && shownWidth(line + piece, metrics) > width) {
            result << line.trimmed();
            line.clear();
        }
        line += piece;
    }
    if (!line.isEmpty())
        result << line.trimmed();
    return result;
}

qreal ValueLinesDelegate::narrowestWidth(const QString &text, const QFontMetricsF &metrics)
{
    qreal widest = 0;
    for (const QString &piece : pieces(text))
        widest = std::max(widest, shownWidth(piece, metrics));
    return widest;
}

qreal ValueLinesDelegate::linesWidth(const QString &text, const QFontMetricsF &metrics, int count)
{
    // The room is the width of some run of pieces: the narrowest run that leaves no more
    // than `count` lines.
    const QStringList parts = pieces(text);
    QList<qreal> widths;
    for (qsizetype first = 0; first < parts.size(); ++first) {
        QString run;
        for (qsizetype last = first; last < parts.size(); ++last) {
            run += parts.at(last);
            widths << shownWidth(run, metrics);
        }
    }
    std::sort(widths.begin(), widths.end());
    // No piece is wider than its line.
    const qreal narrowest = narrowestWidth(text, metrics);
    for (const qreal width : std::as_const(widths)) {
        if (width >= narrowest && lines(text, metrics, width).size() <= count)
            return width;
    }
    return shownWidth(text, metrics);
}

int ValueLinesDelegate::textMargin(const QWidget *widget)
{
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

void ValueLinesDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The cell's background, selection and focus as the style draws them, without text.
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (text.isEmpty())
        return;
    const int margin = textMargin(widget);
    const QRectF room = QRectF(item.rect).adjusted(margin, 0, -margin, 0);
    const QFontMetricsF metrics(item.font);
    const QStringList shown = lines(text, metrics, room.width());
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled)
        ? QPalette::Disabled
        : (item.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
    painter->save();
    painter->setClipRect(item.rect);
    painter->setFont(item.font);
    painter->setPen(item.palette.color(group, (item.state & QStyle::State_Selected)
                                                      ? QPalette::HighlightedText
                                                      : QPalette::Text));
    const qreal lineHeight = metrics.height();
    qreal top = room.top() + std::max(0.0, (room.height() - shown.size() * lineHeight) / 2);
    const Qt::Alignment horizontal = item.displayAlignment & Qt::AlignHorizontal_Mask;
    for (const QString &line : shown) {
        painter->drawText(QRectF(room.left(), top, room.width(), lineHeight),
                          int(horizontal | Qt::AlignVCenter), line);
        top += lineHeight;
    }
    painter->restore();
}

QSize ValueLinesDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QFontMetricsF metrics(item.font);
    const int margin = textMargin(item.widget);
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    // The whole text on one line, measured in fractions as it is drawn.
    hint.setWidth(std::max(hint.width(),
                           int(std::ceil(metrics.horizontalAdvance(item.text))) + 2 * margin + 1));
    // In a given column (the view tells its width when it sizes a row), the lines' height.
    if (option.rect.width() > 2 * margin) {
        const qsizetype count = lines(item.text, metrics, option.rect.width() - 2 * margin).size();
        hint.setHeight(std::max(hint.height(),
                                int(std::ceil(count * metrics.height())) + 4));
    }
    return hint;
}
