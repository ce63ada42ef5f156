#include "listquery.h"

#include "displayformat.h"

#include <frame/logging.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

ListQuery::ListQuery(const QString &name, const QString &statement,
                     const QSqlDatabase &database, QObject *parent)
    : QSqlQueryModel(parent)
    , m_database(database)
    , m_statement(statement)
{
    setObjectName(name);
}

void ListQuery::setDisplayFormat(const QString &column, const QString &format)
{
    m_displayFormats.insert(column.toUpper(), format);
}

QString ListQuery::displayFormat(const QString &column) const
{
    return m_displayFormats.value(column.toUpper());
}

void ListQuery::setStatement(const QString &sql, const QVariantList &values)
{
    m_statement = sql;
    m_values = values;
}

bool ListQuery::open()
{
    m_error.clear();
    if (m_statement.isEmpty()) {
        m_error = objectName() + QLatin1String(": no statement");
        return false;
    }
    QSqlQuery query(m_database);
    bool ok = query.prepare(m_statement);
    if (ok) {
        for (const QVariant &value : std::as_const(m_values))
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok) {
        m_error = objectName() + QLatin1String(": ") + query.lastError().text();
        m_open = false;
        clear();
        return false;
    }
    setQuery(std::move(query));
    m_open = true;
    if (m_currentRow >= rowCount())
        m_currentRow = rowCount() - 1;
    return true;
}

void ListQuery::close()
{
    m_open = false;
    m_currentRow = -1;
    clear();
}

bool ListQuery::refresh()
{
    return open();
}

void ListQuery::fetchAll()
{
    while (canFetchMore())
        fetchMore();
}

int ListQuery::columnOf(const QString &column) const
{
    return record().indexOf(column);
}

QVariant ListQuery::value(int row, const QString &column) const
{
    const int col = columnOf(column);
    if (col < 0 || row < 0 || row >= rowCount())
        return QVariant();
    return QSqlQueryModel::data(index(row, col), Qt::EditRole);
}

int ListQuery::locate(const QString &column, const QString &value)
{
    const int col = columnOf(column);
    if (col < 0)
        return -1;
    auto heldRow = [&] {
        for (int row = 0; row < rowCount(); ++row) {
            const QVariant cell = QSqlQueryModel::data(index(row, col), Qt::EditRole);
            if (!cell.isNull() && cell.toString() == value)
                return row;
        }
        return -1;
    };
    // The rows already held first; then one forward-only reading of the statement
    // finds the row, and the list fetches only as far as that row.
    const int held = heldRow();
    if (held >= 0 || !canFetchMore())
        return held;
    QSqlQuery scan(m_database);
    scan.setForwardOnly(true);
    bool ok = scan.prepare(m_statement);
    if (ok) {
        for (const QVariant &bound : std::as_const(m_values))
            scan.addBindValue(bound);
        ok = scan.exec();
    }
    if (!ok) {
        fetchAll();
        return heldRow();
    }
    int found = -1;
    for (int row = 0; scan.next(); ++row) {
        const QVariant cell = scan.value(col);
        if (row >= rowCount() && !cell.isNull() && cell.toString() == value) {
            found = row;
            break;
        }
    }
    scan.finish();
    if (found < 0)
        return -1;
    while (rowCount() <= found && canFetchMore())
        fetchMore();
    return found < rowCount() ? found : -1;
}

QString ListQuery::editableColumn(const QString &column) const
{
    for (const QString &name : m_rule.editableColumns) {
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

bool ListQuery::write(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_database);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok) {
        m_error = objectName() + QLatin1String(": ") + query.lastError().text();
        getLogging().error(QStringLiteral("CommonCode\\database\\ListQuery ListQuery::write ")
                           + m_error);
        return false;
    }
    emit committed();
    refresh();
    return true;
}

bool ListQuery::setValue(int row, const QString &column, const QVariant &value)
{
    const QString name = editableColumn(column);
    if (m_rule.table.isEmpty() || name.isEmpty() || row < 0 || row >= rowCount())
        return false;
    const QVariant key = this->value(row, m_rule.keyColumn);
    // Table and column names come from the rule written in code, never from input.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                .arg(m_rule.table, name, m_rule.keyColumn);
    return write(sql, {value, key});
}

bool ListQuery::deleteRow(int row)
{
    if (m_rule.table.isEmpty() || row < 0 || row >= rowCount())
        return false;
    return deleteByKey(value(row, m_rule.keyColumn));
}

bool ListQuery::deleteByKey(const QVariant &key)
{
    if (m_rule.table.isEmpty() || key.isNull())
        return false;
    return write(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_rule.table,
                                                                     m_rule.keyColumn),
                 {key});
}

bool ListQuery::insertKey(const QVariant &key)
{
    if (m_rule.table.isEmpty() || key.isNull())
        return false;
    return write(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(m_rule.table,
                                                                        m_rule.keyColumn),
                 {key});
}

void ListQuery::setCurrentRow(int row)
{
    if (row < -1 || row >= rowCount())
        return;
    m_currentRow = row;
    emit afterScroll(row);
}

Qt::ItemFlags ListQuery::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QSqlQueryModel::flags(index);
    if (index.isValid() && !m_rule.table.isEmpty()
            && !editableColumn(record().fieldName(index.column())).isEmpty())
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant ListQuery::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && !m_displayFormats.isEmpty()) {
        const QString format = m_displayFormats.value(record().fieldName(index.column()));
        if (!format.isEmpty())
            return applyDisplayFormat(QSqlQueryModel::data(index, Qt::EditRole), format);
    }
    return QSqlQueryModel::data(index, role);
}

bool ListQuery::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return setValue(index.row(), record().fieldName(index.column()), value);
}
