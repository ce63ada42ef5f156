/*
 * Builds and runs the SQL that the registers of service objects share. The table, columns and sort
 * terms come from the ServiceTable passed in, so one load, one save and one list statement serve
 * whichever register calls. Values travel as bound placeholders, while table and column names are
 * written into the text. Loading and saving both ask locateIn() about the row first, and exchange
 * the columns after number and owner through setFields() and fields(), in the order of
 * table.columns.
 */
#include "service.h"

#include "dbcontext.h"

#include <frame/logging.h>
#include <frame/questions.h>

#include <QSqlQuery>

namespace {

// The phrase anywhere, its own "%", "_" and "\" taken literally.
QString containsPattern(const QString &phrase)
{
    // The backslash is escaped too, because filterIn() declares it as the ESCAPE character: the
    // phrase 5%_a becomes %5\%\_a%.
    QString escaped;
    for (const QChar c : phrase) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace

Service::Service(const QString &number, const QString &owner)
    : m_number(number)
    , m_owner(owner)
{
}

ServiceStatement Service::filterArchive(const QString &number)
{
    return {QStringLiteral("SELECT * FROM ZLECENIA WHERE SP_WYSYLKI = ?"), {number}};
}

bool Service::locateIn(const ServiceTable &table, const QString &number)
{
    if (number.isEmpty())
        return false;
    // Table and column names come from the classes' own descriptions.
    return DbContext::main().hasRow(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?")
                                            .arg(table.numberColumn, table.table),
                                    {number}, nullptr);
}

bool Service::loadFrom(const ServiceTable &table, const QString &number)
{
    if (!locateIn(table, number))
        return false;
    QSqlQuery query;
    if (!DbContext::main().exec(query, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                           .arg(table.columns.join(QStringLiteral(", ")),
                                                table.table, table.numberColumn),
                                {number}, nullptr)
        || !query.next())
        return false;
    // Positions 0 and 1 rely on table.columns naming the number and the owner first; the remaining
    // columns go to setFields() as texts in the same order.
    m_number = query.value(0).toString();
    m_owner = query.value(1).toString();
    QStringList values;
    for (int i = 2; i < table.columns.size(); ++i)
        values.append(query.value(i).toString());
    setFields(values);
    return true;
}

bool Service::saveTo(const ServiceTable &table)
{
    const bool stored = locateIn(table, m_number);
    if (stored && !askQuestion(table.overwriteQuestion))
        return true;
    // Values are bound by position and the placeholders are counted from table.columns, so
    // fields() has to return exactly one value for each column after the first two.
    QVariantList values{m_number, m_owner};
    for (const QString &value : fields())
        values.append(value);
    QString sql;
    if (stored) {
        // The separator supplies " = ?, " between names and the pattern adds the last " = ?":
        // columns A and B give "SET A = ?, B = ?".
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                  .arg(table.table, table.columns.join(QStringLiteral(" = ?, ")),
                       table.numberColumn);
        // The number is bound a second time, for the placeholder in WHERE, which comes after those
        // of SET.
        values.append(m_number);
    } else {
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table.table, table.columns.join(QStringLiteral(", ")),
                       QStringList(table.columns.size(), QStringLiteral("?"))
                           .join(QStringLiteral(", ")));
    }
    QString error;
    if (!DbContext::main().exec(sql, values, &error)) {
        getLogging().error(table.saveLogLine + error);
        return false;
    }
    return true;
}

ServiceStatement Service::filterIn(const ServiceTable &table, const QString &phrase,
                                   const QString &owner, int sortColumn)
{
    ServiceStatement statement;
    statement.sql = QStringLiteral("SELECT * FROM %1 WHERE (UPPER(%2) LIKE ? ESCAPE '\\')")
                        .arg(table.table, table.numberColumn);
    statement.values.append(containsPattern(phrase.toUpper()));
    if (!owner.isEmpty()) {
        statement.sql += QStringLiteral(" AND ID_KONTRAHENTA = ?");
        statement.values.append(owner);
    }
    // A sort term cannot be bound, so the index only picks a text from the table's own
    // description; an index outside it falls back to the number column.
    const bool known = sortColumn >= 0 && sortColumn < table.sortKeys.size();
    statement.sql += QStringLiteral(" ORDER BY ")
                     + (known ? table.sortKeys.at(sortColumn) : table.numberColumn);
    return statement;
}
