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
        const int anchor = grid.anchor() < 0 || grid.anchor() >= model->rowCount()
                ? current
                : grid.anchor();
        const int from = std::min(anchor, current);
        const int to = std::max(anchor, current);
        for (int row = from; row <= to; ++row)
            grid.select(row);
        return;
    }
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

bool markCurrentRow(GridSelection &grid, const QString &field, int value)
{
    RegisterModel *model = grid.model();
    if (model->rowCount() == 0 || model->currentRow() < 0)
        return false;
    const int row = model->currentRow();
    // A silent server would hold the write without end; a connection lost
    // while the server was away is opened again first (both told once).
    if (!serverAnswersForRoad(model->database()))
        return false;
    if (model->setValue(row, field, value))
        return true;
    const QSqlDatabase database = model->database();
    QSqlError error;
    const bool lost = database.isOpen() ? !connectionAnswers(database, &error)
                                                  && isConnectionLost(error)
                                        : formDatabase() && formDatabase()->connectionLost();
    if (!lost) {
        showNotice(28);
        return false;
    }
    if (reopenIfLost(database) && model->setValue(row, field, value))
        return true;
    tellLostConnection();
    return false;
}

bool setStringField(GridSelection &grid, const QString &field, const QString &text)
{
    RegisterModel *model = grid.model();
    if (model->rowCount() == 0 || model->currentRow() < 0)
        return false;
    return model->setValue(model->currentRow(), field, text);
}

bool toggleFieldOnSelected(GridSelection &grid, const QString &field)
{
    const QList<int> rows = grid.selectedRows();
    if (rows.isEmpty() || grid.model()->rowCount() == 0)
        return false;
    return grid.model()->setValues(rows, field, [](const QVariant &old) {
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
        getLogging().error(QStringLiteral("CommonCode\\code\\DBGrid basicDelete ")
                           + model->errorText());
        showMessage(40);
        return false;
    }
    grid.clear();
    grid.selectCurrent();
    return true;
}
