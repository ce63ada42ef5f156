/*
 * Runs one prepared statement on the main database and hands out its values by column name. The
 * constructor executes it at once; next() must succeed before a value is read. After keep() the
 * same calls work on rows in memory, and rewind(), reorder() and keptValue() have meaning only
 * then. Database errors and unknown columns throw std::runtime_error.
 */
#include "jpkrows.h"

#include <masterdata/dbcontext.h>

#include <QSqlError>
#include <QSqlRecord>

#include <cmath>
#include <stdexcept>

// `columns` must follow the statement's own order, since a name's place in the list is the
// position read.
JpkRows::JpkRows(const QString &sql, const QVariantList &values, const QStringList &columns)
    : m_query(DbContext::main().database()), m_named(!columns.isEmpty())
{
    for (int i = 0; i < int(columns.size()); ++i)
        m_columns.insert(columns.at(i), i);
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw std::runtime_error(m_query.lastError().text().toStdString());
    exec(values);
}

void JpkRows::exec(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, values.at(i));
    if (!m_query.exec())
        throw std::runtime_error(m_query.lastError().text().toStdString());
}

// Once rows are kept, next() does not see the new result until keep() has added it.
void JpkRows::execAgain(const QVariantList &values)
{
    exec(values);
}

bool JpkRows::next()
{
    if (m_keeping)
        return ++m_at < qsizetype(m_kept.size());
    if (m_query.next())
        return true;
    // The query's next() is false at the end and on an error alike; untested, a broken read would
    // pass for a complete one.
    if (m_query.lastError().isValid())
        throw std::runtime_error(m_query.lastError().text().toStdString());
    return false;
}

void JpkRows::keep()
{
    if (!m_named && !m_described) {
        m_record = m_query.record();
        m_described = true;
    }
    const int columns = m_named ? int(m_columns.size()) : m_record.count();
    while (m_query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << m_query.value(i);
        m_kept.push_back(std::move(row));
    }
    if (m_query.lastError().isValid())
        throw std::runtime_error(m_query.lastError().text().toStdString());
    m_keeping = true;
    m_at = -1;
}

void JpkRows::rewind()
{
    m_at = -1;
}

// Positions refer to the present order, and one left out drops its row: A, B, C with {2, 0}
// becomes C, A.
void JpkRows::reorder(const std::vector<qsizetype> &order)
{
    std::vector<QVariantList> rows;
    rows.reserve(order.size());
    for (qsizetype at : order)
        rows.push_back(m_kept.at(size_t(at)));
    m_kept = std::move(rows);
    m_at = -1;
}

int JpkRows::index(const QString &column) const
{
    auto found = m_columns.constFind(column);
    if (found == m_columns.constEnd() && !m_named) {
        if (!m_described) {
            m_record = m_query.record();
            m_described = true;
        }
        // The -1 of an unknown column is stored too and refused below.
        found = m_columns.insert(column, m_record.indexOf(column));
    }
    if (found == m_columns.constEnd() || *found < 0)
        throw std::runtime_error("Field '" + column.toStdString() + "' not found");
    return *found;
}

QVariant JpkRows::keptValue(qsizetype row, const QString &column) const
{
    return m_kept.at(size_t(row)).at(index(column));
}

QVariant JpkRows::value(const QString &column) const
{
    const int at = index(column);
    return m_keeping ? m_kept.at(size_t(m_at)).at(at) : m_query.value(at);
}

QString JpkRows::text(const QString &column) const
{
    return value(column).toString();
}

// Rounds halves away from zero, so 2.5 gives 3; NULL gives 0.
int JpkRows::integer(const QString &column) const
{
    return int(std::llround(value(column).toDouble()));
}

double JpkRows::amount(const QString &column) const
{
    return value(column).toDouble();
}

QDate JpkRows::date(const QString &column) const
{
    const QVariant v = value(column);
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
