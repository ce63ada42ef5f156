// RegisterModel: the writes through the update rule, each in one transaction,
// after which the list is read again.

#include "registermodel.h"

#include <database/databasetransaction.h>
#include <database/serverroad.h>
#include <frame/messages.h>
#include <masterdata/recordremoval.h>
#include <masterdata/recordupdate.h>

#include <optional>

QString RegisterModel::editableField(const QString &field) const
{
    for (const QString &name : m_rule.editableColumns) {
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

RowValues RegisterModel::chosenRow(int row) const
{
    RowValues values;
    for (const QString &field : m_fields) {
        if (m_fields.count(field) == 1)
            values.set(field, value(row, field));
    }
    return values;
}

bool RegisterModel::setValues(const QList<int> &rows, const QString &field,
                              const std::function<QVariant(const QVariant &old)> &newValue,
                              const QVariantList &read)
{
    m_writeTold = false;
    m_storedMeanwhile = QVariant();
    const QString name = editableField(field);
    if (m_rule.table.isEmpty() || name.isEmpty() || rows.isEmpty())
        return false;
    for (int row : rows) {
        if (row < 0 || row >= m_rowCount)
            return false;
    }
    // A stopped server would hold the write, and the window, without end.
    if (!serverAnswersForRoad(m_database)) {
        m_writeTold = true;
        return false;
    }
    // Every row's current value and flag as the list read them, before the
    // cursor that may hold them goes.
    struct Cell
    {
        QVariant key;
        RowValues edited;
        QVariantList read;
    };
    const bool flagged = !m_record.deletedFlag.isEmpty()
                         && name.compare(m_record.deletedFlag, Qt::CaseInsensitive) != 0;
    QList<Cell> cells;
    for (int i = 0; i < rows.size(); ++i) {
        const int row = rows.at(i);
        Cell cell;
        cell.key = value(row, m_rule.keyColumn);
        const QVariant old = i < read.size() ? read.at(i) : value(row, name);
        cell.edited.set(name, newValue(old));
        cell.read.append(old);
        if (flagged) {
            // A row flagged removed at another desk is as good as gone.
            const QVariant flag = value(row, m_record.deletedFlag);
            cell.edited.set(m_record.deletedFlag, flag);
            cell.read.append(flag);
        }
        cells.append(cell);
    }
    m_cursor.reset();
    RecordUpdate update;
    update.table = m_rule.table;
    update.keyColumn = m_rule.keyColumn;
    update.whose = m_record.whose;
    update.missingMessage = 61;
    update.tellMissing = m_record.tellMissing;
    update.log = [this](const QString &text) { m_error = text; };
    // A plain failure is the caller's to tell, as it tells its own.
    update.failed = [this](const QString &text) {
        fail(text);
        m_writeTold = false;
    };
    if (flagged)
        update.hooks.deletedFlag = m_record.deletedFlag;
    const bool written = writeRows(cells.size(), [&](const DbContext &context) {
        for (Cell &cell : cells) {
            update.key = cell.key.toString();
            const QVariant before = cell.read.value(0);
            m_writeTold = true;
            if (!update.save(context, &cell.read, cell.edited)) {
                if (!RowMerge::same(cell.read.value(0), before))
                    m_storedMeanwhile = cell.read.value(0);
                return false;
            }
        }
        return true;
    });
    if (written)
        m_writeTold = false;
    // The list shows what is stored now, another desk's change or removal
    // included; after a failure that was not told it stays as read (the
    // caller may write again once the connection is back).
    if (written || m_writeTold)
        refresh();
    return written;
}

bool RegisterModel::setValue(int row, const QString &field, const QVariant &value)
{
    return setValues({row}, field, [&value](const QVariant &) { return value; });
}

bool RegisterModel::deleteRows(const QList<int> &rows)
{
    m_writeTold = false;
    if (m_rule.table.isEmpty() || rows.isEmpty())
        return false;
    // The rows as the list read them, before the cursor that may hold them goes.
    QList<RowValues> chosen;
    for (int row : rows) {
        if (value(row, m_rule.keyColumn).isNull())
            return false;
        chosen.append(chosenRow(row));
    }
    // A stopped server would hold the delete, and the window, without end.
    if (!serverAnswersForRoad(m_database)) {
        m_writeTold = true;
        return false;
    }
    m_cursor.reset();
    const bool removed = writeRows(chosen.size(), [&](const DbContext &context) {
        for (const RowValues &row : std::as_const(chosen)) {
            RecordRemoval removal(m_rule.table, m_rule.keyColumn,
                                  row.value(m_rule.keyColumn).toString(), row, m_record.whose);
            removal.deletedFlag = m_record.deletedFlag;
            removal.missingMessage = 61;
            removal.tellMissing = m_record.tellMissing;
            removal.log = [this](const QString &text) { m_error = text; };
            // A plain failure is the caller's to tell, as it tells its own.
            removal.tellFailed = [this] { m_writeTold = false; };
            m_writeTold = true;
            if (removal.remove(context) != RecordRemoval::Outcome::Deleted)
                return false;
        }
        return true;
    });
    refresh();
    return removed;
}

bool RegisterModel::writeRows(qsizetype rows,
                              const std::function<bool(const DbContext &)> &work)
{
    std::optional<DatabaseTransaction> transaction;
    if (rows > 1) {
        transaction.emplace(m_database);
        if (!transaction->isActive()) {
            fail(transaction->errorText());
            return false;
        }
    }
    if (!work(DbContext(m_database, transaction.has_value())))
        return false;
    if (transaction && !transaction->commit()) {
        fail(transaction->errorText());
        m_writeTold = false;
        return false;
    }
    return true;
}
