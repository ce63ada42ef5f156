#pragma once

#include <QStyledItemDelegate>

// Draws the cells of a grid (a register's, a document's lines). A plain cell
// (text only, neither selected nor the current one) is drawn straight with the
// painter: the style's way measures and lays out every cell's text through a
// text layout, most of the time a grid takes to repaint. Every other cell
// (selected, current, with the note icon) is drawn by the style as before; the
// plain ones look the same. A text of several lines is left to the style too,
// and so is one too long for its cell in a grid that wraps words.
class PlainCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
