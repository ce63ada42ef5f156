/*
 * Runs one SQL statement and serves its rows to Qt views as a table model. A reopen runs the
 * statement, takes the column record from it and stores the first rows; scrolling or searching
 * then pulls more rows from the same cursor into compact blocks of cells, from which the read
 * methods rebuild variants. The cursor, the blocks, the row and column counts and the record
 * belong together, so they are dropped and refilled inside one model reset. Edits go to the
 * database as SQL and come back through a fresh read, never by changing a held cell.
 */
#include "listquery.h"

#include "databasetransaction.h"
#include "displayformat.h"
#include "statementcolumns.h"

#include <frame/logging.h>

#include <QDate>
#include <QSqlError>

#include <climits>

ListQuery::ListQuery(const QString &name, const QString &statement,
                     const QSqlDatabase &database, QObject *parent)
    : QAbstractTableModel(parent)
    , m_database(database)
    , m_statement(statement)
{
    setObjectName(name);
}

ListQuery::~ListQuery() = default;

void ListQuery::setDisplayFormat(const QString &column, const QString &format)
{
    m_displayFormats.insert(column.toUpper(), format);
    mapFormats();
}

QString ListQuery::displayFormat(const QString &column) const
{
    return m_displayFormats.value(column.toUpper());
}

// Resolves the formats once per column so that data() can index them by column number. It needs
// m_record and m_columnCount in place, and runs on every reopen and every new format, so a format
// may be set before or after opening.
void ListQuery::mapFormats()
{
    m_columnFormats.clear();
    for (int i = 0; i < m_columnCount; ++i)
        m_columnFormats.append(m_displayFormats.value(m_record.fieldName(i)));
}

void ListQuery::setStatement(const QString &sql, const QVariantList &values)
{
    m_statement = sql;
    m_values = values;
}

// Leaves m_currentRow and m_headers to the callers, which treat them differently. It must run
// inside a model reset, because the counts drop to zero without any other notice to the views.
void ListQuery::forgetRows()
{
    m_cursor.reset();
    for (size_t i = 0; i < m_usedBlocks; ++i)
        m_blocks[i].clear();
    m_usedBlocks = 0;
    m_rowCount = 0;
    m_record = QSqlRecord();
    m_columnCount = 0;
    m_columnFormats.clear();
    m_open = false;
}

void ListQuery::fail(const QString &message)
{
    m_error = objectName() + QLatin1String(": ") + message;
    getLogging().error(QStringLiteral("CommonCode\\database\\ListQuery ") + m_error);
}

// An empty statement returns before the reset, so the rows held so far stay. A statement that
// fails leaves the list empty and closed, with its titles dropped; a successful one keeps the
// titles.
bool ListQuery::reopen(int wantedRows)
{
    m_error.clear();
    if (m_statement.isEmpty()) {
        m_error = objectName() + QLatin1String(": no statement");
        return false;
    }
    beginResetModel();
    forgetRows();
    auto query = std::make_unique<QSqlQuery>(m_database);
    // The driver need not keep rows already passed, so each row has to be stored as it is read.
    query->setForwardOnly(true);
    bool ok = query->prepare(m_statement);
    if (ok) {
        for (const QVariant &value : std::as_const(m_values))
            query->addBindValue(value);
        ok = query->exec();
    }
    if (!ok) {
        m_error = objectName() + QLatin1String(": ") + query->lastError().text();
        m_headers.clear();
    } else {
        m_record = statementColumns(m_database, m_statement, *query);
        m_columnCount = m_record.count();
        // The record is kept as names and types only; record(int) copies it and fills in the
        // values of one row.
        for (int i = 0; i < m_columnCount; ++i)
            m_record.setValue(i, QVariant());
        mapFormats();
        m_cursor = std::move(query);
        m_open = true;
        // A cursor opened inside a transaction ends with its commit.
        appendRows(DatabaseTransaction::isOpenOn(m_database) ? INT_MAX : wantedRows, {});
    }
    // With no rows this gives -1, which stands for no current row.
    if (m_currentRow >= m_rowCount)
        m_currentRow = m_rowCount - 1;
    endResetModel();
    return ok;
}

bool ListQuery::open()
{
    return reopen(fetchSize());
}

// The statement, its values and the update rule stay, so open() can run the list again.
void ListQuery::close()
{
    beginResetModel();
    forgetRows();
    m_currentRow = -1;
    m_headers.clear();
    endResetModel();
}

bool ListQuery::refresh()
{
    // Both numbers are taken before reopen() resets them. With 600 rows held and row 599 current,
    // 600 rows are read again rather than the first 256.
    const int current = m_currentRow;
    const int held = m_rowCount;
    const bool ok = reopen(std::max({fetchSize(), held, current + 1}));
    // If the list shrank, the last row becomes current: row 10 of a list that now has 5 rows
    // becomes row 4. No afterScroll is emitted for this.
    if (ok)
        m_currentRow = std::min(current, m_rowCount - 1);
    return ok;
}

namespace {

// How a held value is kept in its cell.
enum CellKind : quint8 {
    NullValue,  // a null of the cell's type
    TextValue,  // characters in the block's text
    IntValue,
    LongValue,
    RealValue,
    DateValue,  // its Julian day
    OtherValue, // any other type: a value among the block's others
};

} // namespace

// Rows must be asked for in order, once each, since every multiple of blockRows takes the next
// block: row 255 still goes to the first, row 256 opens the second. The reference holds only until
// a further block is added, which may move the others.
ListQuery::Block &ListQuery::blockForRow(int row)
{
    if (row % blockRows != 0)
        return m_blocks[m_usedBlocks - 1];
    if (m_usedBlocks == m_blocks.size()) {
        m_blocks.emplace_back();
        Block &block = m_blocks.back();
        block.cells.reserve(size_t(blockRows) * size_t(m_columnCount));
        // About as much text as the block before held.
        if (m_usedBlocks > 0)
            block.text.reserve(m_blocks[m_usedBlocks - 1].text.size());
    }
    return m_blocks[m_usedBlocks++];
}

// Cells are only appended, so a row's values must be stored in column order for cellAt() to find
// them by arithmetic: with 10 columns, row 300 column 2 is cell 44 * 10 + 2 = 442 of the second
// block.
void ListQuery::store(Block &block, const QVariant &value)
{
    Cell &cell = block.cells.emplace_back();
    // The type is kept for nulls too, so that cell() can return a null of the column's own type.
    cell.type = value.typeId();
    cell.other = 0;
    if (value.isNull()) {
        cell.kind = NullValue;
        return;
    }
    switch (cell.type) {
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(value.constData());
        cell.kind = TextValue;
        // An offset is held instead of a pointer because the text vector may move as it grows. If
        // the block holds 5 characters, "ABC" gets start 5 and length 3, counted in UTF-16 units.
        cell.text.start = quint32(block.text.size());
        cell.text.length = quint32(text.size());
        block.text.insert(block.text.end(), text.utf16(), text.utf16() + text.size());
        return;
    }
    case QMetaType::Int:
        cell.kind = IntValue;
        cell.integer = *static_cast<const int *>(value.constData());
        return;
    case QMetaType::LongLong:
        cell.kind = LongValue;
        cell.integer = *static_cast<const qlonglong *>(value.constData());
        return;
    case QMetaType::Double:
        cell.kind = RealValue;
        cell.real = *static_cast<const double *>(value.constData());
        return;
    case QMetaType::QDate:
        cell.kind = DateValue;
        cell.integer = static_cast<const QDate *>(value.constData())->toJulianDay();
        return;
    default:
        cell.kind = OtherValue;
        cell.other = block.others.size();
        block.others.push_back(value);
        return;
    }
}

QVariant ListQuery::cell(int row, int column) const
{
    const Block *block = nullptr;
    const Cell &cell = cellAt(row, column, &block);
    switch (cell.kind) {
    case TextValue: {
        // An empty text stays a text, not a null one.
        const char16_t *chars = cell.text.length ? block->text.data() + cell.text.start : u"";
        return QString(reinterpret_cast<const QChar *>(chars), qsizetype(cell.text.length));
    }
    case IntValue:
        return QVariant(int(cell.integer));
    case LongValue:
        return QVariant(qlonglong(cell.integer));
    case RealValue:
        return QVariant(cell.real);
    case DateValue:
        return QVariant(QDate::fromJulianDay(cell.integer));
    case OtherValue:
        return block->others[size_t(cell.other)];
    default:
        return QVariant(QMetaType(cell.type));
    }
}

// Text is compared in place, without building a QString for each row searched. Other types compare
// by their text form, so the integer 12 equals "12"; a null does not match even an empty value.
bool ListQuery::cellEquals(int row, int column, const QString &value) const
{
    const Block *block = nullptr;
    const Cell &cell = cellAt(row, column, &block);
    if (cell.kind == NullValue)
        return false;
    if (cell.kind == TextValue)
        return QStringView(block->text.data() + cell.text.start, qsizetype(cell.text.length))
               == value;
    return this->cell(row, column).toString() == value;
}

// The limit is the total number of rows held afterwards, not the number to add.
int ListQuery::appendRows(int limit, const std::function<bool(int row)> &stop)
{
    int found = -1;
    int rows = m_rowCount;
    while (m_cursor && rows < limit) {
        if (!m_cursor->next()) {
            // A read error ends the cursor as the last row does, but is recorded and logged; the
            // rows stored before it stay.
            if (m_cursor->lastError().isValid())
                fail(m_cursor->lastError().text());
            m_cursor.reset(); // every row read: the cursor's transaction ends
            break;
        }
        Block &block = blockForRow(rows);
        for (int c = 0; c < m_columnCount; ++c)
            store(block, m_cursor->value(c));
        ++rows;
        // The row is already in its block here, though m_rowCount does not count it yet; stop may
        // therefore use cellEquals(), which does not check the row against the count. The cursor
        // stays open for later reads.
        if (stop && stop(rows - 1)) {
            found = rows - 1;
            break;
        }
    }
    m_rowCount = rows;
    return found;
}

int ListQuery::readRows(int limit, const std::function<bool(int row)> &stop)
{
    if (!m_cursor)
        return -1;
    // The rows are stored before the views hear of them; rowCount() moves
    // only inside the announcement.
    const int before = m_rowCount;
    const int found = appendRows(limit, stop);
    const int after = m_rowCount;
    // Qt needs a non-empty range here, so nothing is announced when no row came. Going from 256 to
    // 512 held rows announces rows 256 to 511.
    if (after > before) {
        m_rowCount = before;
        beginInsertRows(QModelIndex(), before, after - 1);
        m_rowCount = after;
        endInsertRows();
    }
    return found;
}

void ListQuery::fetchAll()
{
    readRows(INT_MAX);
}

bool ListQuery::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_cursor != nullptr;
}

void ListQuery::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        readRows(m_rowCount + fetchSize());
}

int ListQuery::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int ListQuery::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QSqlRecord ListQuery::record(int row) const
{
    QSqlRecord result = m_record;
    if (row >= 0 && row < m_rowCount) {
        for (int c = 0; c < m_columnCount; ++c)
            result.setValue(c, cell(row, c));
    }
    return result;
}

int ListQuery::columnOf(const QString &column) const
{
    return m_record.indexOf(column);
}

QVariant ListQuery::value(int row, const QString &column) const
{
    const int col = columnOf(column);
    if (col < 0 || row < 0 || row >= m_rowCount)
        return QVariant();
    return cell(row, col);
}

// Held rows are searched first, which keeps the result the first match. Rows read on the way stay
// in the list and are announced before the index is returned.
int ListQuery::locate(const QString &column, const QString &value)
{
    const int col = columnOf(column);
    if (col < 0)
        return -1;
    for (int row = 0; row < m_rowCount; ++row) {
        if (cellEquals(row, col, value))
            return row;
    }
    // Then the rows not read yet, as far as the row.
    return readRows(INT_MAX, [&](int row) { return cellEquals(row, col, value); });
}

// Returns the rule's own spelling, so the caller's text never becomes part of the SQL.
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
    // Listeners of committed() run before the list is read again and still see the old rows.
    emit committed();
    refresh();
    return true;
}

bool ListQuery::setValue(int row, const QString &column, const QVariant &value)
{
    const QString name = editableColumn(column);
    if (m_rule.table.isEmpty() || name.isEmpty() || row < 0 || row >= rowCount())
        return false;
    // The key comes from the held row, so the list's statement has to return the key column:
    // comparing with a null key would match no row.
    const QVariant key = this->value(row, m_rule.keyColumn);
    // Table and column names come from the rule written in code, never from input.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                .arg(m_rule.table, name, m_rule.keyColumn);
    return write(sql, {value, key});
}

bool ListQuery::insertKey(const QVariant &key)
{
    if (m_rule.table.isEmpty() || key.isNull())
        return false;
    return write(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(m_rule.table,
                                                                        m_rule.keyColumn),
                 {key});
}

// -1 is accepted and means no current row; other numbers outside the held rows are ignored without
// a signal. Setting the same row again still emits.
void ListQuery::setCurrentRow(int row)
{
    if (row < -1 || row >= rowCount())
        return;
    m_currentRow = row;
    emit afterScroll(row);
}

Qt::ItemFlags ListQuery::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && !m_rule.table.isEmpty()
            && !editableColumn(m_record.fieldName(index.column())).isEmpty())
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant ListQuery::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= m_columnCount
            || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const QVariant stored = cell(index.row(), index.column());
    // The format applies to display only; an editor gets the stored value.
    if (role == Qt::DisplayRole) {
        const QString &format = m_columnFormats.at(index.column());
        if (!format.isEmpty())
            return applyDisplayFormat(stored, format);
    }
    return stored;
}

// No dataChanged is needed, since a successful write resets the model through refresh().
bool ListQuery::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return setValue(index.row(), m_record.fieldName(index.column()), value);
}

QVariant ListQuery::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const auto set = m_headers.constFind(section);
        if (set != m_headers.constEnd()) {
            // setHeaderData() stores under Qt::EditRole by default, so a title set that way must
            // serve for display as well. Without one, the field name is shown.
            QVariant title = set->value(role);
            if (role == Qt::DisplayRole && !title.isValid())
                title = set->value(Qt::EditRole);
            if (title.isValid())
                return title;
        }
        if (role == Qt::DisplayRole && section >= 0 && section < m_columnCount)
            return m_record.fieldName(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Needs an open list, as the section is checked against the current columns.
bool ListQuery::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                              int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columnCount)
        return false;
    m_headers[section][role] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}
