#include "registermodel.h"

#include <database/connectionfailures.h>
#include <database/opencursors.h>
#include <database/serverroad.h>
#include <database/statementcolumns.h>
#include <frame/amounts.h>
#include <frame/dateconversions.h>
#include <frame/logging.h>

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QSqlError>
#include <QSqlRecord>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {
// A cursor reads on rather than starting anew when the wanted block lies at
// most this many blocks ahead of it.
constexpr int readAheadBlocks = 4;
// A new cursor starts this many blocks before the wanted one: starting costs
// the statement's whole sort, reading a few more rows costs little, and the
// rows just above are what a user scrolls to next (a register opens on its
// last row).
constexpr int readBackBlocks = 8;

// The values of the query's current row, its first fieldCount columns.
QVector<QVariant> rowValues(const QSqlQuery &query, int fieldCount)
{
    QVector<QVariant> row(fieldCount);
    for (int i = 0; i < fieldCount; ++i)
        row[i] = query.value(i);
    return row;
}
} // namespace

struct RegisterModel::Block
{
    // The rows from the block's row `first` on (the last screen read at the
    // open may start inside its block).
    QVector<QVector<QVariant>> rows;
    int first = 0;
    quint64 lastUse = 0;
};

RegisterModel::RegisterModel(const QSqlDatabase &database, QObject *parent)
    : QAbstractTableModel(parent)
    , m_database(database)
{
    connect(&OpenCursors::instance(), &OpenCursors::releasing, this,
            [this](const QString &connection) {
                if (connection == m_database.connectionName())
                    releaseCursor();
            });
}

RegisterModel::~RegisterModel() = default;

void RegisterModel::setColumns(const QList<RegisterColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    mapColumns();
    if (m_sortedColumn >= m_columns.size())
        m_sortedColumn = -1;
    endResetModel();
}

int RegisterModel::columnOfCaption(const QString &caption) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).title == caption)
            return i;
    }
    return -1;
}

void RegisterModel::setStatement(const QString &sql, const QVariantList &values,
                                 const QString &countSql)
{
    m_countStatement = countSql;
    QString text = sql.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    m_statement = text;
    m_values = values;
    m_countedByReading = false;
    m_lastRowsStatement.clear();
    m_rowsByKeyStatement.clear();
    m_keyField.clear();
}

// The statement without its closing ORDER BY (the order does not change a
// count, and sorting is most of a count's cost); the statement itself when its
// last ORDER BY lies inside parentheses or a quoted text.
static QString withoutOrder(const QString &sql)
{
    const int at = int(sql.lastIndexOf(QLatin1String(" ORDER BY "), -1, Qt::CaseInsensitive));
    if (at < 0)
        return sql;
    int depth = 0;
    QChar quote;
    for (int i = 0; i < at; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        }
    }
    return depth == 0 && quote.isNull() ? sql.left(at) : sql;
}

static QSqlQuery preparedQuery(const QSqlDatabase &database, const QString &sql,
                               const QVariantList &values, bool *ok)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    *ok = query.prepare(sql);
    if (*ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
    }
    return query;
}

void RegisterModel::forgetRows()
{
    m_cursor.reset();
    m_blocks.clear();
    m_keys.clear();
    m_cursorRow = -1;
    m_open = false;
    m_rowCount = 0;
    m_currentRow = -1;
    m_serverSilent = false;
    m_silenceTold = false;
}

void RegisterModel::mapColumns()
{
    m_columnFields.clear();
    for (const RegisterColumn &column : m_columns)
        m_columnFields.append(column.isNoteColumn() ? -1 : fieldIndex(column.field));
}

bool RegisterModel::open(FirstScreen firstScreen)
{
    // A stopped server would hold every statement below: a silent one leaves it empty.
    const bool answers = serverAnswersForRoad(m_database);
    beginResetModel();
    forgetRows();
    m_fields.clear();
    m_error.clear();
    if (!answers) {
        fail(QStringLiteral("the database server does not answer"));
        mapColumns();
        m_noteField = -1;
        endResetModel();
        emit reloaded();
        return false;
    }

    // The first statement run; a restarted server or a cut network shows
    // there as a lost connection: it is opened again once and the register
    // reads anew rather than stay empty.
    bool first = true;
    auto run = [&](QSqlQuery &query, const QString &sql, const QVariantList &values) {
        bool ok = false;
        query = preparedQuery(m_database, sql, values, &ok);
        ok = ok && query.exec();
        if (!ok && first && recoverLostConnection(m_database, query.lastError())) {
            query = preparedQuery(m_database, sql, values, &ok);
            ok = ok && query.exec();
        }
        first = false;
        if (!ok)
            fail(query.lastError().text());
        return ok;
    };
    auto learnFields = [&](const QSqlQuery &query) {
        const QSqlRecord record = statementColumns(m_database, query.lastQuery(), query);
        for (int i = 0; i < record.count(); ++i)
            m_fields.append(record.fieldName(i).toUpper());
        if (m_fields.isEmpty())
            fail(query.lastError().text());
        return !m_fields.isEmpty();
    };
    // The driver describes the result columns only for an executed statement;
    // an empty row range executes it without reading or sorting a row.
    auto probe = [&] {
        QSqlQuery query(m_database);
        return run(query, m_statement + QStringLiteral(" ROWS 1 TO 0"), m_values)
               && learnFields(query);
    };

    bool ok = true;
    if (m_countedByReading) {
        // Every row read in one pass; blocks beyond the limit go as the read
        // goes on, the oldest first.
        m_rowCount = INT_MAX;
        QSqlQuery query(m_database);
        ok = run(query, m_statement, m_values) && learnFields(query);
        if (ok) {
            const int keyField = m_rowsByKeyStatement.isEmpty() ? -1 : fieldIndex(m_keyField);
            m_cursor = std::make_unique<QSqlQuery>(std::move(query));
            m_cursorRow = 0;
            while (m_cursor) {
                const int firstRow = m_cursorRow;
                const int endRow = m_cursorRow + blockSize();
                readRows(endRow, (endRow - 1) / blockSize());
                if (keyField >= 0 && m_cursorRow > firstRow) {
                    const Block &block = *m_blocks.value(firstRow / blockSize());
                    for (const QVector<QVariant> &row : block.rows)
                        m_keys.append(row.at(keyField));
                }
            }
            m_rowCount = m_cursorRow;
            m_cursorRow = -1;
        }
    } else if (firstScreen == FirstScreen::End && !m_lastRowsStatement.isEmpty()) {
        // The count comes with each of the last rows; no row, no count.
        QSqlQuery query(m_database);
        ok = run(query, m_lastRowsStatement, m_values + QVariantList{firstScreenRows()})
                && learnFields(query);
        if (ok) {
            m_fields.removeLast(); // the count
            QVector<QVector<QVariant>> rows;
            const int fieldCount = int(m_fields.size());
            while (query.next()) {
                if (rows.isEmpty())
                    m_rowCount = query.value(fieldCount).toInt();
                rows.append(rowValues(query, fieldCount));
            }
            if (query.lastError().isValid()) {
                fail(query.lastError().text());
                ok = false;
            }
            // Rows written between the count and the read cannot come
            // between them: both are one statement.
            const int firstRow = m_rowCount - int(rows.size());
            for (int i = 0; i < rows.size(); ++i)
                storeRow(std::move(rows[i]), firstRow + i);
            if (m_rowCount > 0)
                dropOldBlocks((m_rowCount - 1) / blockSize());
        }
    } else {
        QString countSql = m_countStatement;
        if (countSql.isEmpty()) {
            // A derived table needs distinct column names; the statement may
            // select one column twice ("FKT.NR_FAKTURY, FKT.*").
            ok = probe();
            QStringList aliases;
            for (int i = 1; i <= m_fields.size(); ++i)
                aliases.append(QStringLiteral("C%1").arg(i));
            countSql = QStringLiteral("SELECT COUNT(*) FROM (%1) REGISTER_ROWS (%2)")
                               .arg(withoutOrder(m_statement), aliases.join(QLatin1Char(',')));
        }
        if (ok) {
            QSqlQuery count(m_database);
            ok = run(count, countSql, m_values) && count.next();
            if (!ok && m_error.isEmpty())
                fail(count.lastError().text());
            if (ok)
                m_rowCount = count.value(0).toInt();
        }
        if (ok && m_rowCount > 0) {
            // The rows of the first screen are read at once, by the statement that
            // describes the columns, and its cursor ends with them: no cursor of a
            // register the user may never look at stays open.
            const int firstRow = firstScreen == FirstScreen::Top
                    ? 0
                    : std::max(0, m_rowCount - firstScreenRows());
            const int endRow = firstScreen == FirstScreen::Top
                    ? std::min(m_rowCount, blockSize())
                    : m_rowCount;
            ok = startCursor(firstRow) && (m_fields.isEmpty() ? learnFields(*m_cursor) : true);
            if (ok) {
                // With fewer blocks allowed than the screen spans, the block of
                // the row the grid opens on is the one kept.
                readRows(endRow, (endRow - 1) / blockSize());
                m_cursor.reset();
                m_cursorRow = -1;
            }
        } else if (ok && m_fields.isEmpty()) {
            // No rows: the statement is still run once, so that one that fails
            // fails the open.
            ok = probe();
        }
    }
    if (ok) {
        m_open = true;
    } else {
        m_cursor.reset();
        m_cursorRow = -1;
        m_blocks.clear();
        m_rowCount = 0;
    }
    mapColumns();
    m_noteField = fieldIndex(QStringLiteral("NOTATKA"));
    endResetModel();
    emit reloaded();
    return m_open;
}

void RegisterModel::releaseCursor()
{
    m_cursor.reset();
    m_cursorRow = -1;
}

void RegisterModel::close()
{
    beginResetModel();
    forgetRows();
    endResetModel();
    emit reloaded();
}

bool RegisterModel::refresh()
{
    const int current = m_currentRow;
    const bool ok = open();
    if (ok && m_rowCount > 0 && current >= 0)
        setCurrentRow(std::min(current, m_rowCount - 1));
    return ok;
}

void RegisterModel::fail(const QString &message) const
{
    m_error = objectName() + QLatin1String(": ") + message;
    getLogging().error(QStringLiteral("BrindelCode\\registers\\RegisterModel ") + m_error);
}

int RegisterModel::fieldIndex(const QString &field) const
{
    return m_fields.indexOf(field.toUpper());
}

bool RegisterModel::startCursor(int firstRow) const
{
    m_cursor.reset();
    m_cursorRow = -1;
    QVariantList values = m_values;
    values << firstRow + 1 << m_rowCount;
    bool ok = false;
    auto query = std::make_unique<QSqlQuery>(
            preparedQuery(m_database, m_statement + QStringLiteral(" ROWS ? TO ?"), values, &ok));
    if (!ok || !query->exec()) {
        fail(query->lastError().text());
        return false;
    }
    m_cursor = std::move(query);
    m_cursorRow = firstRow;
    return true;
}

bool RegisterModel::readBlockByKeys(int index) const
{
    const int firstRow = index * blockSize();
    const int endRow = std::min(firstRow + blockSize(), m_rowCount);
    // One statement prepared for the block, run for each key: a list of
    // keys in one statement costs more to prepare than the look-ups.
    bool ok = false;
    QSqlQuery query = preparedQuery(m_database, m_rowsByKeyStatement, {QVariant()}, &ok);
    if (!ok) {
        fail(query.lastError().text());
        return false;
    }
    const int fieldCount = int(m_fields.size());
    auto block = std::make_shared<Block>();
    block->rows.reserve(endRow - firstRow);
    for (int row = firstRow; row < endRow; ++row) {
        query.bindValue(0, m_keys.at(row));
        if (!query.exec()) {
            fail(query.lastError().text());
            return false;
        }
        // Empty for a row gone since the read.
        block->rows.append(query.next() ? rowValues(query, fieldCount)
                                        : QVector<QVariant>(fieldCount));
    }
    block->lastUse = ++m_useCounter;
    m_blocks.insert(index, std::move(block));
    // Read on down from the block above: the blocks passed go first, so
    // that the blocks below, held since the search, are still held when
    // the reader comes to them.
    dropOldBlocks(index, m_blocks.contains(index - 1));
    return true;
}

bool RegisterModel::readBlock(int index) const
{
    if (!m_keys.isEmpty() && m_keys.size() == m_rowCount)
        return readBlockByKeys(index);
    const int firstRow = index * blockSize();
    const bool readOn = m_cursor && m_cursorRow <= firstRow
            && firstRow - m_cursorRow <= readAheadBlocks * blockSize();
    if (!readOn && !startCursor(std::max(0, index - readBackBlocks) * blockSize()))
        return false;
    const int heldFrom = heldToTheEnd(index);
    if (heldFrom < 0) {
        readRows(std::min(firstRow + blockSize(), m_rowCount), index);
        return m_blocks.contains(index);
    }
    // The rows from the block's held ones to the list's end are held (the
    // last screen, read with the open): only the rows above them are read,
    // and the cursor ends there.
    readRows(firstRow, index);
    QVector<QVector<QVariant>> above;
    while (m_cursor && m_cursorRow < heldFrom) {
        std::optional<QVector<QVariant>> row = nextCursorRow();
        if (!row)
            break;
        above.append(std::move(*row));
        ++m_cursorRow;
    }
    Block &block = *m_blocks.value(index);
    if (m_cursorRow == heldFrom && firstRow + int(above.size()) == heldFrom) {
        above.append(std::move(block.rows));
        block.rows = std::move(above);
        block.first = 0;
    }
    block.lastUse = ++m_useCounter;
    m_cursor.reset();
    m_cursorRow = -1;
    dropOldBlocks(index);
    return true;
}

int RegisterModel::heldToTheEnd(int index) const
{
    const auto held = m_blocks.constFind(index);
    if (held == m_blocks.constEnd() || held.value()->first == 0)
        return -1;
    const int lastBlock = (m_rowCount - 1) / blockSize();
    for (int b = index; b <= lastBlock; ++b) {
        const auto it = m_blocks.constFind(b);
        const int rows = std::min(blockSize(), m_rowCount - b * blockSize());
        if (it == m_blocks.constEnd() || (b > index && it.value()->first != 0)
                || it.value()->first + int(it.value()->rows.size()) != rows)
            return -1;
    }
    return index * blockSize() + held.value()->first;
}

std::optional<QVector<QVariant>> RegisterModel::nextCursorRow() const
{
    if (!m_cursor->next()) {
        m_cursor.reset();
        return std::nullopt;
    }
    return rowValues(*m_cursor, int(m_fields.size()));
}

void RegisterModel::readRows(int endRow, int keptBlock) const
{
    while (m_cursorRow < endRow) {
        // Rows deleted since the count: the list ends early.
        std::optional<QVector<QVariant>> row = nextCursorRow();
        if (!row)
            break;
        storeRow(std::move(*row), m_cursorRow);
        ++m_cursorRow;
    }
    if (m_cursor && m_cursorRow >= m_rowCount)
        m_cursor.reset(); // everything read: end the cursor's transaction
    dropOldBlocks(keptBlock);
}

void RegisterModel::storeRow(QVector<QVariant> row, int rowIndex) const
{
    auto &slot = m_blocks[rowIndex / blockSize()];
    // A block read before is read again whole, not appended to.
    if (!slot || rowIndex % blockSize() == 0) {
        slot = std::make_shared<Block>();
        slot->first = rowIndex % blockSize();
    }
    slot->rows.append(std::move(row));
    slot->lastUse = ++m_useCounter;
}

void RegisterModel::dropOldBlocks(int keptBlock, bool behindFirst) const
{
    while (m_blocks.size() > m_maxBlocks) {
        auto oldest = m_blocks.end();
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
            if (it.key() == keptBlock)
                continue;
            const bool behind = behindFirst && it.key() < keptBlock;
            const bool oldestBehind = behindFirst && oldest != m_blocks.end()
                    && oldest.key() < keptBlock;
            if (oldest == m_blocks.end() || (behind && !oldestBehind)
                    || (behind == oldestBehind && it.value()->lastUse < oldest.value()->lastUse))
                oldest = it;
        }
        if (oldest == m_blocks.end())
            break;
        m_blocks.erase(oldest);
    }
}

const RegisterModel::Block *RegisterModel::block(int index, int offset) const
{
    auto it = m_blocks.constFind(index);
    if (it == m_blocks.constEnd() || offset < it.value()->first) {
        if (!readBlock(index))
            return nullptr;
        it = m_blocks.constFind(index);
        if (it == m_blocks.constEnd())
            return nullptr;
    }
    it.value()->lastUse = ++m_useCounter;
    return it.value().get();
}

const QVector<QVariant> *RegisterModel::heldRow(int row) const
{
    const int offset = row % blockSize();
    const Block *rows = block(row / blockSize(), offset);
    if (!rows || offset < rows->first || offset - rows->first >= rows->rows.size())
        return nullptr;
    return &rows->rows.at(offset - rows->first);
}

bool RegisterModel::isHeld(int row) const
{
    const auto it = m_blocks.constFind(row / blockSize());
    return it != m_blocks.constEnd() && row % blockSize() >= it.value()->first;
}

void RegisterModel::setReadingSuspended(bool suspended)
{
    if (m_readingSuspended == suspended)
        return;
    m_readingSuspended = suspended;
    if (!suspended && m_rowCount > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_columns.size()) - 1));
}

bool RegisterModel::serverAnswersForReading() const
{
    if (m_database.hostName().isEmpty())
        return true;
    const bool answers = serverAnswersTellingOnce(m_database, &m_silenceTold);
    m_serverSilent = !answers;
    return answers;
}

void RegisterModel::prepareRows(int first, int last)
{
    if (m_database.hostName().isEmpty() || !m_open || m_rowCount == 0)
        return;
    first = std::clamp(first, 0, m_rowCount - 1);
    last = std::clamp(last, first, m_rowCount - 1);
    bool held = true;
    for (int row = first; row <= last && held; ++row)
        held = isHeld(row);
    if (held)
        return;
    if (m_serverSilent) {
        askAgainLater();
        return;
    }
    // The window paints while the question waits: the rows not read show
    // empty meanwhile instead of being read.
    m_serverSilent = true;
    if (serverAnswersForReading() && !m_columns.isEmpty())
        emit dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1));
}

void RegisterModel::askAgainLater()
{
    if (m_askAgainPosted)
        return;
    m_askAgainPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_askAgainPosted = false;
        if (m_serverSilent && serverAnswersForReading() && m_rowCount > 0
            && !m_columns.isEmpty())
            emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_columns.size()) - 1));
    });
}

int RegisterModel::cachedRowCount() const
{
    int rows = 0;
    for (const auto &entry : m_blocks)
        rows += int(entry->rows.size());
    return rows;
}

QVariant RegisterModel::value(int row, const QString &field) const
{
    const int column = fieldIndex(field);
    if (!m_open || column < 0 || row < 0 || row >= m_rowCount)
        return QVariant();
    if (m_serverSilent && !isHeld(row) && !serverAnswersForReading())
        return QVariant();
    const QVector<QVariant> *held = heldRow(row);
    return held ? held->at(column) : QVariant();
}

int RegisterModel::locate(const QString &field, const QString &text, int hintRow)
{
    const int column = fieldIndex(field);
    if (!m_open || column < 0 || (m_serverSilent && !serverAnswersForReading()))
        return -1;
    auto find = [&](int blockIndex) {
        const Block *rows = block(blockIndex);
        if (!rows)
            return -1;
        for (int i = 0; i < rows->rows.size(); ++i) {
            const QVariant &cell = rows->rows.at(i).at(column);
            if (!cell.isNull() && cell.toString() == text)
                return blockIndex * blockSize() + rows->first + i;
        }
        return -1;
    };
    const int blockCount = (m_rowCount + blockSize() - 1) / blockSize();
    QList<int> tried;
    if (hintRow >= 0 && blockCount > 0) {
        const int hint = std::min(hintRow, m_rowCount - 1) / blockSize();
        for (int b : {hint, hint - 1, hint + 1}) {
            if (b < 0 || b >= blockCount)
                continue;
            tried.append(b);
            const int row = find(b);
            if (row >= 0)
                return row;
        }
    }
    for (int b = 0; b < blockCount; ++b) {
        if (tried.contains(b))
            continue;
        const int row = find(b);
        if (row >= 0)
            return row;
    }
    return -1;
}

void RegisterModel::setCurrentRow(int row)
{
    if (row < -1 || row >= m_rowCount)
        return;
    m_currentRow = row;
    emit currentRowChanged(row);
}

void RegisterModel::setSortedColumn(int column)
{
    if (column < -1 || column >= m_columns.size())
        column = -1;
    m_sortedColumn = column;
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

int RegisterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int RegisterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString RegisterModel::displayText(const RegisterColumn &column, const QVariant &value) const
{
    if (value.isNull())
        return QString();
    switch (column.kind) {
    case RegisterColumn::Kind::Date: {
        const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date()
                                                                   : value.toDate();
        return date.isValid() ? formatDateIso(date) : value.toString();
    }
    case RegisterColumn::Kind::Amount:
        return formatAmount(value.toDouble(), 2);
    case RegisterColumn::Kind::Rate:
        return formatAmount(value.toDouble(), 4);
    case RegisterColumn::Kind::Text:
    case RegisterColumn::Kind::Number:
        break;
    }
    return value.toString();
}

QVariant RegisterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= m_columns.size())
        return QVariant();
    if ((m_readingSuspended || m_serverSilent) && !isHeld(index.row()))
        return QVariant();
    const RegisterColumn &column = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const int field = m_columnFields.value(index.column(), -1);
        if (field < 0)
            return QVariant();
        const QVector<QVariant> *held = heldRow(index.row());
        if (!held)
            return QVariant();
        const QVariant &cell = held->at(field);
        return role == Qt::EditRole ? cell : QVariant(displayText(column, cell));
    }
    case Qt::DecorationRole:
        if (column.isNoteColumn() && m_noteField >= 0
                && !value(index.row(), m_fields.at(m_noteField)).toString().isEmpty())
            return m_noteIcon;
        return QVariant();
    case Qt::ToolTipRole:
        if (column.isNoteColumn() && m_noteField >= 0) {
            const QString note = value(index.row(), m_fields.at(m_noteField)).toString();
            return note.isEmpty() ? QVariant() : QVariant(note);
        }
        return QVariant();
    case Qt::ForegroundRole:
        if (m_rowColor) {
            const QColor color = m_rowColor(*this, index.row());
            if (color.isValid())
                return color;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        if (column.kind == RegisterColumn::Kind::Amount || column.kind == RegisterColumn::Kind::Rate)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const RegisterColumn &column = m_columns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return column.title;
    case Qt::UserRole:
        // The field names the column in a stored column layout.
        return column.field;
    case Qt::FontRole: {
        QFont font;
        font.setBold(section == m_sortedColumn);
        return font;
    }
    case Qt::TextAlignmentRole:
        // A title wider than its column goes on to a second line (see RegisterGrid).
        return int((column.rightAlignedTitle ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter
                   | Qt::TextWordWrap);
    default:
        return QVariant();
    }
}
