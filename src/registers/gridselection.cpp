/*
 * Keeps a grid's selected rows in a Qt selection model and adds the anchor from which a
 * Shift-click extends. A mouse click enters through click(), which prepares the selection, moves
 * the current row and then leaves the range and the anchor to selectRows().
 */
#include "gridselection.h"

#include "gridhelpers.h"
#include "registermodel.h"

#include <QItemSelectionModel>

#include <algorithm>

GridSelection::GridSelection(RegisterModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_selection(new QItemSelectionModel(model, this))
{
    // The anchor is a row position, which may mean another record once the model has been reset.
    connect(model, &RegisterModel::modelReset, this, [this] { m_anchor = -1; });
}

QList<int> GridSelection::selectedRows() const
{
    QList<int> rows;
    for (const QItemSelectionRange &range : m_selection->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    // Ranges come in the order they were made, not by row: 5 to 6 followed by 2 to 3 must give 2,
    // 3, 5, 6, each once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int GridSelection::selectedCount() const
{
    return int(selectedRows().size());
}

bool GridSelection::isSelected(int row) const
{
    return m_selection->isRowSelected(row, QModelIndex());
}

void GridSelection::select(int row, bool selected)
{
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    const auto command = (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
            | QItemSelectionModel::Rows;
    m_selection->select(m_model->index(row, 0), command);
}

void GridSelection::clear()
{
    m_selection->clearSelection();
}

void GridSelection::selectCurrent()
{
    select(m_model->currentRow());
}

void GridSelection::click(int row, Qt::KeyboardModifiers modifiers)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (modifiers & Qt::ShiftModifier) {
        // the range is added by selectRows
    } else if (modifiers & Qt::ControlModifier) {
        // The toggle has to come before selectRows(), which reads the new state to decide whether
        // the row becomes the anchor.
        select(row, !isSelected(row));
    } else {
        clear();
    }
    if (m_model->currentRow() != row)
        m_model->setCurrentRow(row);
    selectRows(modifiers, *this);
}
