/*
 * Wraps one database table in a QSqlTableModel whose cells are addressed by row number and column
 * name. Names and defaults are set first, then open() checks the table and loads it; edits collect
 * in the model until post() or deleteRow() submits them. Failures of open(), post() and
 * deleteRow()'s submit leave a text in m_error, prefixed with the object name. Column lookups go
 * through record(), so they find nothing until open() has set the table.
 */
#include "tabledataset.h"

#include "displayformat.h"

#include <QSqlError>
#include <QSqlRecord>

TableDataset::TableDataset(const QString &name, const QString &table,
                           const QSqlDatabase &database, Options options, QObject *parent)
    : QSqlTableModel(parent, database)
    , m_table(table)
    , m_options(options)
{
    setObjectName(name);
    setEditStrategy(QSqlTableModel::OnManualSubmit);
    // Runs for each inserted row. Marking the field as generated is what puts it into the INSERT;
    // with setValue() alone the default would be left out. Defaults for columns the table lacks
    // are skipped.
    connect(this, &QSqlTableModel::primeInsert, this, [this](int, QSqlRecord &record) {
        for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it) {
            const int index = record.indexOf(it.key());
            if (index >= 0) {
                record.setValue(index, it.value());
                record.setGenerated(index, true);
            }
        }
    });
}

void TableDataset::setPersistentFields(const QStringList &columns)
{
    m_persistentFields = columns;
}

void TableDataset::setFieldDefault(const QString &column, const QVariant &value)
{
    m_defaults.insert(column, value);
}

// Keys are kept in upper case, the form in which Firebird reports unquoted column names and in
// which data() looks them up.
void TableDataset::setDisplayFormat(const QString &column, const QString &format)
{
    m_displayFormats.insert(column.toUpper(), format);
}

QString TableDataset::displayFormat(const QString &column) const
{
    return m_displayFormats.value(column.toUpper());
}

void TableDataset::setFailure(const QString &message)
{
    m_error = objectName() + QLatin1String(": ") + message;
}

bool TableDataset::open()
{
    m_error.clear();
    // Set again on every open, because close() calls clear(), which also forgets the table name.
    setTable(m_table);
    const QSqlRecord fields = record();
    if (fields.isEmpty()) {
        setFailure(QStringLiteral("Table unknown: %1").arg(m_table));
        return false;
    }
    for (const QString &column : std::as_const(m_persistentFields)) {
        if (fields.indexOf(column) < 0) {
            setFailure(QStringLiteral("Field '%1' not found").arg(column));
            return false;
        }
    }
    if (!select()) {
        setFailure(lastError().text());
        return false;
    }
    m_open = true;
    return true;
}

void TableDataset::close()
{
    m_open = false;
    clear();
}

int TableDataset::columnOf(const QString &column) const
{
    return record().indexOf(column);
}

void TableDataset::fetchAll()
{
    while (canFetchMore())
        fetchMore();
}

int TableDataset::appendRow()
{
    // Qt may load rows in batches, and rowCount() counts only those loaded; without this the new
    // row would land in the middle of the data.
    fetchAll();
    const int row = rowCount();
    return insertRows(row, 1) ? row : -1;
}

QVariant TableDataset::value(int row, const QString &column) const
{
    const int col = columnOf(column);
    if (col < 0 || row < 0 || row >= rowCount())
        return QVariant();
    return QSqlTableModel::data(index(row, col), Qt::EditRole);
}

bool TableDataset::setValue(int row, const QString &column, const QVariant &value)
{
    const int col = columnOf(column);
    if (col < 0 || row < 0 || row >= rowCount())
        return false;
    return setData(index(row, col), value, Qt::EditRole);
}

bool TableDataset::post()
{
    // Success reloads the model, so row numbers taken before may point to other rows afterwards.
    if (!submitAll()) {
        setFailure(lastError().text());
        return false;
    }
    // submitAll() already re-reads the table; forced refresh keeps it so.
    if (m_options.commitAfterPost)
        emit committed();
    return true;
}

bool TableDataset::deleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    if (!removeRows(row, 1))
        return false;
    // Under manual submit removeRows() only marks the row. Submitting also writes every other
    // pending edit, and on failure revertAll() discards those edits along with the deletion.
    if (editStrategy() == QSqlTableModel::OnManualSubmit && !submitAll()) {
        setFailure(lastError().text());
        revertAll();
        return false;
    }
    if (m_options.commitAfterDelete)
        emit committed();
    return true;
}

int TableDataset::locate(const QString &column, const QString &value)
{
    const int col = columnOf(column);
    if (col < 0)
        return -1;
    fetchAll();
    for (int row = 0; row < rowCount(); ++row) {
        const QVariant cell = QSqlTableModel::data(index(row, col), Qt::EditRole);
        // A null cell does not match an empty value, although its text would be empty too.
        if (!cell.isNull() && cell.toString() == value)
            return row;
    }
    return -1;
}

QVariant TableDataset::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && !m_displayFormats.isEmpty()) {
        const QString format = m_displayFormats.value(record().fieldName(index.column()));
        // The formatter gets the raw EditRole value; columns without a format fall through to Qt's
        // own text.
        if (!format.isEmpty())
            return applyDisplayFormat(QSqlTableModel::data(index, Qt::EditRole), format);
    }
    return QSqlTableModel::data(index, role);
}
