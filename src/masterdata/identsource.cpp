/*
 * Reads an ordered identifier list in pieces, each bounded by comparing lowered identifiers with a
 * known entry instead of counting rows from the start. The public piece methods build a condition
 * and hand it to read(), which uses alike() to complete a run of case variants cut off by the row
 * limit. contains() and spelledAs() need alike() alone. Placeholders are bound by position, so the
 * values of the rows clause must come before those of the condition. A failed statement is logged
 * and contributes no entries.
 */
#include "identsource.h"

#include <frame/logging.h>

#include <QSqlQuery>

#include <algorithm>

namespace {

// A bound text compared with the lowered identifier.
const QString loweredParameter = QStringLiteral("LOWER(CAST(? AS VARCHAR(1000)))");

} // namespace

IdentSource::IdentSource(const DbContext &context, const QString &column, const QString &rows,
                         const QVariantList &values)
    : m_context(context)
    , m_column(column)
    , m_rows(rows)
    , m_values(values)
{
}

QString IdentSource::statement(const QString &condition, const QString &order, int count) const
{
    QString sql = QStringLiteral("SELECT ");
    // A count of 0 means no row limit; alike() relies on this to get a whole run.
    if (count > 0)
        sql += QStringLiteral("FIRST %1 ").arg(count);
    sql += m_column + QLatin1Char(' ') + m_rows;
    // The condition is joined with AND, so the rows clause must already contain a WHERE, even if
    // that filters nothing.
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND ") + condition;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

QStringList IdentSource::read(const QString &condition, const QVariantList &values,
                              bool descending, int count) const
{
    QStringList entries;
    // The count may be zero or below: after() asked for 10 entries with 12 case variants already
    // found passes -2, and nothing more is read.
    if (!m_context.isOpen() || count <= 0)
        return entries;
    const QString order = QStringLiteral("LOWER(%1)%2").arg(m_column, descending ? QStringLiteral(" DESC") : QString());
    QSqlQuery query(m_context.database());
    query.setForwardOnly(true);
    QString error;
    if (!m_context.exec(query, statement(condition, order, count), m_values + values, &error)) {
        getLogging().error(QStringLiteral("IdentSource ") + error);
        return entries;
    }
    int rows = 0;
    while (query.next()) {
        // Blank rows count too. They are left out of the entries but use up the row limit, so only
        // the row count tells whether the limit was reached.
        ++rows;
        const QString entry = query.value(0).toString();
        if (!entry.trimmed().isEmpty())
            entries << entry;
    }
    query.finish();
    // Fewer rows than asked for means the list ended here, so its last run cannot have been cut.
    if (rows < count || entries.isEmpty())
        return entries;
    // The piece may end inside a run of entries alike but for case: the run
    // is read whole, by spelling, so the next piece starts past all of it.
    QStringList run = alike(entries.last());
    // alike() answers in ascending order, while this piece is still descending; the caller
    // reverses the whole of it later.
    if (descending)
        std::reverse(run.begin(), run.end());
    // The part of the run already read is replaced by the full run. With count 3 and rows "Abc",
    // "abd", "ABD", where "Abd" also exists, the last two go and all three variants are added,
    // giving four entries.
    while (!entries.isEmpty() && run.contains(entries.last()))
        entries.removeLast();
    return entries + run;
}

QStringList IdentSource::alike(const QString &entry, const QString &condition) const
{
    QStringList entries;
    if (!m_context.isOpen())
        return entries;
    QString where = QStringLiteral("LOWER(%1) = %2").arg(m_column, loweredParameter);
    QVariantList values{entry};
    if (!condition.isEmpty()) {
        where += QStringLiteral(" AND ") + condition;
        // The entry is bound a second time for the extra condition, which must therefore hold
        // exactly one placeholder.
        values << entry;
    }
    QSqlQuery query(m_context.database());
    query.setForwardOnly(true);
    QString error;
    if (!m_context.exec(query, statement(where, m_column, 0), m_values + values, &error)) {
        getLogging().error(QStringLiteral("IdentSource ") + error);
        return entries;
    }
    while (query.next()) {
        const QString found = query.value(0).toString();
        if (!found.trimmed().isEmpty())
            entries << found;
    }
    return entries;
}

QStringList IdentSource::first(int count) const
{
    return read(QString(), {}, false, count);
}

QStringList IdentSource::last(int count) const
{
    // Read from the end backwards, so the limit keeps the last entries; reversing then restores
    // list order.
    QStringList entries = read(QString(), {}, true, count);
    std::reverse(entries.begin(), entries.end());
    return entries;
}

QStringList IdentSource::after(const QString &entry, int count) const
{
    // Variants of the entry itself that are spelt later come first. The strict comparison of
    // lowered texts below would skip them, as "ABC" and "abc" are equal there.
    const QStringList later = alike(entry, QStringLiteral("%1 > CAST(? AS VARCHAR(1000))").arg(m_column));
    return later + read(QStringLiteral("LOWER(%1) > %2").arg(m_column, loweredParameter),
                        {entry}, false, count - int(later.size()));
}

QStringList IdentSource::before(const QString &entry, int count) const
{
    // Mirror of after(): the variants spelt earlier stand nearest to the entry, so they are
    // appended last, behind the reversed piece.
    const QStringList earlier = alike(entry, QStringLiteral("%1 < CAST(? AS VARCHAR(1000))").arg(m_column));
    QStringList entries = read(QStringLiteral("LOWER(%1) < %2").arg(m_column, loweredParameter),
                               {entry}, true, count - int(earlier.size()));
    std::reverse(entries.begin(), entries.end());
    return entries + earlier;
}

QStringList IdentSource::startingWith(const QString &prefix, int count) const
{
    if (prefix.isEmpty())
        return first(count);
    return read(QStringLiteral("LOWER(%1) STARTING WITH %2").arg(m_column, loweredParameter),
                {prefix}, false, count);
}

bool IdentSource::contains(const QString &entry) const
{
    // alike() finds the case variants in the database, and the exact spelling is then compared in
    // memory.
    return !entry.trimmed().isEmpty() && alike(entry).contains(entry);
}

QString IdentSource::spelledAs(const QString &text) const
{
    if (text.trimmed().isEmpty())
        return QString();
    const QStringList entries = alike(text);
    // value(0) gives an empty string when no variant was found.
    return entries.contains(text) ? text : entries.value(0);
}
