#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

class QFontMetricsF;

// Draws a grid's numbers, dates and amounts whole: a value wider than its column goes on
// to further lines, broken between words or after the "/" of a document number, never
// inside a number, an amount or a date, never cut or elided. The grid's rows take the height of their lines when the view wraps its items
// (QTableView::setWordWrap) and its rows are sized to their contents.
class ValueLinesDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text's lines in `width`: as many pieces on a line as fit, a piece wider than
    // the width on a line of its own; a blank at a line's end is left off.
    static QStringList lines(const QString &text, const QFontMetricsF &metrics, qreal width);
    // The widest piece between separators: the narrowest room that shows the text whole.
    static qreal narrowestWidth(const QString &text, const QFontMetricsF &metrics);
    // The narrowest room that shows the text whole on at most `count` lines.
    static qreal linesWidth(const QString &text, const QFontMetricsF &metrics, int count);
    // The room a cell keeps free on either side of its text.
    static int textMargin(const QWidget *widget);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
