#pragma once

#include <QHash>
#include <QTableView>

class IssuingTabController;

// The issuing tab's positions grid over the controller's lines: a cell editor opens
// on the whole stored value, its text selected, and stores nothing unless its text
// was changed; the VAT cell offers the pick list; long column titles wrap, and Tab and Shift+Tab move
// from cell to cell and leave the grid past its last (first) cell, also from
// an open cell editor; Tab from the quantity of a line that already has its
// value leaves the grid too, since nothing more need be typed in that line;
// Ctrl+Tab and Shift+Ctrl+Tab leave it from any cell. Its line numbers, quantities
// and amounts are never cut: a column widens for the values of the rows it shows
// as they change or come into view.
class PositionsGrid : public QTableView
{
    Q_OBJECT

public:
    // The controller is not owned and must outlive the grid.
    explicit PositionsGrid(IssuingTabController *controller, QWidget *parent = nullptr);

    // The rates the VAT cell offers (another known rate may still be typed).
    static void setVatPickList(QTableView *grid, const QStringList &rates);
    // Gives the focus to the next (previous) control of the window.
    void leaveGrid(bool next);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Widens a number or amount column narrower than its widest value in the rows
    // first..last that the grid shows (its design or stored width); a wider one keeps
    // its width. Rows out of view are measured when they come into view.
    void widenToValues(int first, int last);
    void widenShownRows();
    qreal textWidth(const QString &text);
    int edgeColumn(bool last) const;
    bool atEdge(bool next) const;
    bool atQuantityOfCompleteLine() const;
    bool leavesGrid(bool next) const;

    // Widths of the texts measured so far, in the grid's font.
    QHash<QString, qreal> m_textWidths;
};
