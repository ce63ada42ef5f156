#pragma once

#include <QList>
#include <QObject>

class QItemSelectionModel;
class RegisterModel;

// The selected rows of a register grid and its range anchor, kept apart from
// the widget so that the grid helpers and their tests need no window.
//
// Rows are selected whole. The register keeps its current row selected after
// every move, so a single current row counts as a one-row selection for the
// deletes and the output actions. Reloading the model empties the selection.
class GridSelection : public QObject
{
    Q_OBJECT

public:
    explicit GridSelection(RegisterModel *model, QObject *parent = nullptr);

    RegisterModel *model() const { return m_model; }
    // The selection model a view shows (the view must not replace it).
    QItemSelectionModel *itemSelection() const { return m_selection; }

    // Selected rows in record order.
    QList<int> selectedRows() const;
    int selectedCount() const;
    bool isSelected(int row) const;
    void select(int row, bool selected = true);
    void clear();
    // Adds the model's current row (nothing when there is none).
    void selectCurrent();

    // The row a Shift-click extends from; −1 before the first click.
    int anchor() const { return m_anchor; }
    void setAnchor(int row) { m_anchor = row; }

    // A mouse click on row as the grid sees it: a plain click empties the
    // selection, a Ctrl-click toggles the row, a Shift-click leaves it; the
    // row becomes current and then selectRows() runs with the modifiers.
    void click(int row, Qt::KeyboardModifiers modifiers);

private:
    RegisterModel *m_model;
    QItemSelectionModel *m_selection;
    int m_anchor = -1;
};
