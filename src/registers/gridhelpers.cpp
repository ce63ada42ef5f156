/*
 * Moves through a register grid, extends its selection, and writes or deletes the chosen rows. The
 * four navigation calls go through moveTo(), which keeps the selection on the current row. The
 * writes that must tell the user about a failure go through writeTelling(), which also handles a
 * lost connection, while setIntegerField() only returns the result. The model remembers whether it
 * has already told a failure, and the helpers ask it before showing a message of their own.
 */
#include "gridhelpers.h"

#include "gridselection.h"
#include "registermodel.h"

#include <database/connectionfailures.h>
#include <database/serverroad.h>
#include <database/tformdatabase.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/questions.h>

#include <QSqlError>

#include <algorithm>

// Callers may pass a row outside the list, because it is clamped here: with 5 rows, "next" from
// row 4 asks for 5 and stays on 4, and "prior" from row 0 asks for -1 and stays on 0. The check
// for an empty list must come first, since std::clamp is undefined when its upper bound, here -1,
// lies below the lower one.
static void moveTo(GridSelection &grid, int row)
{
    RegisterModel *model = grid.model();
    grid.clear();
    if (model->rowCount() == 0)
        return;
    model->setCurrentRow(std::clamp(row, 0, model->rowCount() - 1));
    grid.selectCurrent();
}

void gridFirst(GridSelection &grid)
{
    moveTo(grid, 0);
}

void gridPrior(GridSelection &grid)
{
    moveTo(grid, grid.model()->currentRow() - 1);
}

void gridNext(GridSelection &grid)
{
    moveTo(grid, grid.model()->currentRow() + 1);
}

void gridLast(GridSelection &grid)
{
    moveTo(grid, grid.model()->rowCount() - 1);
}

void selectRows(Qt::KeyboardModifiers modifiers, GridSelection &grid)
{
    RegisterModel *model = grid.model();
    const int current = model->currentRow();
    if (!model->isOpen() || current < 0)
        return;
    if (modifiers & Qt::ShiftModifier) {
        // An anchor that is unset or past the end of a list that has shrunk gives way to the
        // current row, so the range is then that one row.
        const int anchor = grid.anchor() < 0 || grid.anchor() >= model->rowCount()
                ? current
                : grid.anchor();
        const int from = std::min(anchor, current);
        const int to = std::max(anchor, current);
        // Rows are only added and the anchor stays put. With the anchor on 2, a Shift-click on 5
        // selects 2 to 5, and a later one on 3 still leaves 2 to 5 selected.
        for (int row = from; row <= to; ++row)
            grid.select(row);
        return;
    }
    // GridSelection::click() has toggled the row before this runs, so a selected row here is one
    // that the click has just switched on.
    if (modifiers & Qt::ControlModifier) {
        if (grid.isSelected(current))
            grid.setAnchor(current);
        return;
    }
    grid.selectCurrent();
    grid.setAnchor(current);
}

void markSortedColumn(RegisterModel &model, int column)
{
    model.setSortedColumn(column);
}

int findColumnByCaption(const RegisterModel &model, const QString &caption)
{
    return model.columnOfCaption(caption);
}

bool setIntegerField(GridSelection &grid, const QString &field, int value)
{
    RegisterModel *model = grid.model();
    if (model->rowCount() == 0 || model->currentRow() < 0)
        return false;
    return model->setValue(model->currentRow(), field, value);
}

// Writes the field of the rows, telling a failure the model did not tell: a
// connection lost by a server restart is opened again once and the write run
// then; one that stays lost is told as such, any other failure as a failed save.
static bool writeTelling(RegisterModel *model, const QList<int> &rows, const QString &field,
                         const std::function<QVariant(const QVariant &)> &newValue,
                         const QVariantList &read = {})
{
    if (model->setValues(rows, field, newValue, read))
        return true;
    // The user already knows about this failure, so neither a retry nor a second message follows.
    if (model->writeTold())
        return false;
    // A connection that still counts as open is tested by asking the server; for a closed one the
    // form database says whether it was lost. Without a form database the failure is treated as an
    // ordinary failed save.
    const QSqlDatabase database = model->database();
    QSqlError error;
    const bool lost = database.isOpen() ? !connectionAnswers(database, &error)
                                                  && isConnectionLost(error)
                                        : formDatabase() && formDatabase()->connectionLost();
    if (!lost) {
        showNotice(28);
        return false;
    }
    if (reopenIfLost(database) && model->setValues(rows, field, newValue, read))
        return true;
    // The second write may have failed for a reason the model told itself, so the lost connection
    // is reported only when it stayed silent.
    if (!model->writeTold())
        tellLostConnection();
    return false;
}

bool markCurrentRow(GridSelection &grid, const QString &field, int value)
{
    RegisterModel *model = grid.model();
    if (model->rowCount() == 0 || model->currentRow() < 0)
        return false;
    return writeTelling(model, {model->currentRow()}, field,
                        [value](const QVariant &) { return QVariant(value); });
}

bool setStringField(GridSelection &grid, const QString &field, const QString &text,
                    const QVariant &read)
{
    RegisterModel *model = grid.model();
    if (model->rowCount() == 0 || model->currentRow() < 0)
        return false;
    return writeTelling(model, {model->currentRow()}, field,
                        [text](const QVariant &) { return QVariant(text); }, {read});
}

bool toggleFieldOnSelected(GridSelection &grid, const QString &field)
{
    const QList<int> rows = grid.selectedRows();
    if (rows.isEmpty() || grid.model()->rowCount() == 0)
        return false;
    // Each row flips by its own old value, so a mixed selection stays mixed: 0 becomes 1, while 1
    // or 2 becomes 0. A null reads as 0 and becomes 1.
    return writeTelling(grid.model(), rows, field, [](const QVariant &old) {
        return QVariant(old.toInt() == 0 ? 1 : 0);
    });
}

bool basicDelete(GridSelection &grid)
{
    const QList<int> rows = grid.selectedRows();
    if (rows.isEmpty())
        return false;
    if (!confirmAction(5, unsigned(rows.size())))
        return false;
    RegisterModel *model = grid.model();
    if (!model->deleteRows(rows)) {
        if (model->writeTold())
            return false;
        getLogging().error(QStringLiteral("CommonCode\\code\\DBGrid basicDelete ")
                           + model->errorText());
        showMessage(40);
        return false;
    }
    // The selected positions belonged to the rows before the delete, so they are dropped before
    // the current row is selected.
    grid.clear();
    grid.selectCurrent();
    return true;
}
