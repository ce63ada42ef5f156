#pragma once

#include <QStringList>
#include <QTableView>

class GridSelection;
class RegisterModel;

// The grid of a register: a read-only table over a RegisterModel with
// whole-row multi-selection, clickable titles and the note column.
//
// The grid keeps the model's current row and its own current cell in step
// and keeps the current row selected as the user moves with the keyboard
// (plain moves select only the new row, Shift moves add it). Left clicks go
// through GridSelection::click: a plain click selects the row, Ctrl toggles
// it, Shift adds the range from the anchor; other buttons leave the rows. Everything a register does with
// the rows goes through the signals below and the helpers of gridhelpers.h
// on selection():
//
//     auto *grid = new RegisterGrid(model, page);
//     connect(grid, &RegisterGrid::deleteRequested, this, &Page::deleteSelected);
//     connect(grid, &RegisterGrid::titleClicked, this, &Page::sortBy);
//     ... basicDelete(grid->selection());
class RegisterGrid : public QTableView
{
    Q_OBJECT

public:
    // The model stays the caller's; the grid sizes its columns from the
    // model's RegisterColumn widths (scaled to the grid's font) each time the
    // model is reloaded.
    explicit RegisterGrid(RegisterModel *model, QWidget *parent = nullptr);

    RegisterModel *registerModel() const { return m_model; }
    GridSelection &selection() const { return *m_selection; }

    // True when the point (viewport coordinates) lies on the data cells of
    // column.
    bool isOverColumn(int column, const QPoint &point) const;

    // Titles a column of the model anew; a column the model lacks is left alone.
    void setColumnTitle(int column, const QString &title);

signals:
    // Double click on a row, or Enter.
    void activated(int row);
    // The Delete key.
    void deleteRequested();
    // A click on a column title (the note column's title included).
    void titleClicked(int column);
    // A click on the note column's cell of row (the row is current by then).
    void noteClicked(int row);
    // Printable text typed into the grid (type-ahead search of a register).
    void textTyped(const QString &text);

public:
    void keyboardSearch(const QString &search) override;

    // At least the columns at their narrowest (values on three lines, titles broken into
    // words): a page that holds the grid asks its window for that width.
    QSize minimumSizeHint() const override;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyColumnWidths();
    void fitDesignWidths();
    // Two lines of titles where a title is wider than its column, else one.
    void fitTitleHeight();
    // Widens the value floors to the values on screen; true when one grew.
    bool measureShownValues();
    void showCurrentRow(int row);
    // Before the rows scrolled into sight are painted: the model asks a
    // database server first (see RegisterModel::prepareRows).
    void prepareShownRows();

    // Widths the user (or a stored layout) gave the columns: the values still widen
    // a column narrower than they are, and the text columns make room for them.
    void fitArrangedWidths();
    void arrangeColumn(int column, int width);
    // Where the values cannot all be whole on one line even with the text columns at
    // their titles, the values go on to two lines (three where two are not enough):
    // their columns narrow down to what the lines hold, and every row is as high.
    void fitValueLines(QList<int> &widths);
    void showValueLines(int lines);

    RegisterModel *m_model;
    GridSelection *m_selection;
    // The fields whose design widths were applied last.
    QStringList m_widthsApplied;
    // The design widths and the least (title) widths.
    QList<int> m_designWidths;
    QList<int> m_titleWidths;
    // The widest word of each title: the least width of a title on three lines.
    QList<int> m_titleWordWidths;
    // The widths the user or a stored layout gave, 0 for a column no one sized; empty
    // while the design widths hold.
    QList<int> m_arrangedWidths;
    // Per column: whether its values (numbers, dates, amounts) are never cut, and the
    // widest of its values shown since the list was opened, with the cell's margins.
    QList<bool> m_wholeValues;
    QList<int> m_valueWidths;
    // The same for the values on two and on three lines, broken after a separator.
    QList<int> m_lineWidths[2];
    int m_valueLines = 1;
    // The titles' fixed height while they wrap, else -1.
    int m_titleHeight = -1;
    bool m_fitting = false;
    bool m_syncing = false;
    int m_pressedRow = -1;
};

// Repaints a control at once (a grid after its list was bound again).
void repaintControl(QWidget *control);
