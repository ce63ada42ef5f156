// RegisterModel: the writes through the update rule, each in one transaction,
// after which the list is read again.

#include "registermodel.h"

#include <database/databasetransaction.h>

#include <QSqlError>
#include <QSqlQuery>

QString RegisterModel::editableField(const QString &field) const
{
    for (const QString &name : m_rule.editableColumns) {
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

bool RegisterModel::write(const QList<QPair<QString, QVariantList>> &statements)
{
    m_cursor.reset();
    {
        DatabaseTransaction transaction(m_database);
        if (!transaction.isActive()) {
            fail(transaction.errorText());
            return false;
        }
        for (const auto &statement : statements) {
            QSqlQuery query(m_database);
            bool ok = query.prepare(statement.first);
            if (ok) {
                for (const QVariant &value : statement.second)
                    query.addBindValue(value);
                ok = query.exec();
            }
            if (!ok) {
                fail(query.lastError().text());
                return false;
            }
        }
        if (!transaction.commit()) {
            fail(transaction.errorText());
            return false;
        }
    }
    refresh();
    return true;
}

bool RegisterModel::setValues(const QList<int> &rows, const QString &field,
                              const std::function<QVariant(const QVariant &old)> &newValue)
{
    const QString name = editableField(field);
    if (m_rule.table.isEmpty() || name.isEmpty() || rows.isEmpty())
        return false;
    // Table and column names come from the rule written in code, never from input.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                .arg(m_rule.table, name, m_rule.keyColumn);
    QList<QPair<QString, QVariantList>> statements;
    for (int row : rows) {
        if (row < 0 || row >= m_rowCount)
            return false;
        statements.append({sql, {newValue(value(row, name)), value(row, m_rule.keyColumn)}});
    }
    return write(statements);
}

bool RegisterModel::setValue(int row, const QString &field, const QVariant &value)
{
    return setValues({row}, field, [&value](const QVariant &) { return value; });
}

bool RegisterModel::deleteRows(const QList<int> &rows)
{
    if (m_rule.table.isEmpty() || rows.isEmpty())
        return false;
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                .arg(m_rule.table, m_rule.keyColumn);
    QList<QPair<QString, QVariantList>> statements;
    for (int row : rows) {
        const QVariant key = value(row, m_rule.keyColumn);
        if (key.isNull())
            return false;
        statements.append({sql, {key}});
    }
    return write(statements);
}
