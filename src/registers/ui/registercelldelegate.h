#pragma once

#include <QStyledItemDelegate>

// Draws the cells of a register's grid. A plain cell (text only, neither
// selected nor the current one) is drawn straight with the painter: the
// style's way lays every cell out and shapes its text through a text layout,
// about three quarters of a register's repaint. Every other cell (selected,
// current, with the note icon) is drawn by the style as before; the plain
// ones look the same.
class RegisterCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
