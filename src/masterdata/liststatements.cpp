/*
 * Building blocks for register lists: two SQL text helpers, a statement swap for an open list and
 * a one-off query that collects identifiers. reopen() works on a list that stays with the caller,
 * whereas identifiers() runs its own query and leaves error reporting to the caller.
 */
#include "liststatements.h"

#include "dbcontext.h"

#include <database/listquery.h>
#include <frame/textconversions.h>

#include <QSqlQuery>

namespace ListStatements {

QString textParameter()
{
    // The cast gives the placeholder its own width; otherwise Firebird types it after the column
    // compared with, and a longer search text would fail.
    return QStringLiteral("CAST(? AS VARCHAR(1000))");
}

QString containing(const QString &text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

int reopen(ListQuery *list, const QString &sql, const QVariantList &values,
           const QString &fallback, const std::function<void(const QString &)> &logFailure)
{
    if (!list) {
        logFailure(QStringLiteral("the list is not available"));
        return 0;
    }
    list->close();
    list->setStatement(sql, values);
    if (!list->open()) {
        logFailure(list->errorText());
        list->setStatement(fallback);
        if (!list->open()) {
            logFailure(list->errorText());
            return 0;
        }
    }
    // All rows are fetched before counting, so the answer covers the whole result.
    list->fetchAll();
    const int rows = list->rowCount();
    // An empty result has no current row, marked by -1.
    list->setCurrentRow(rows > 0 ? 0 : -1);
    return rows;
}

QStringList identifiers(const DbContext &context, const QString &sql,
                        const QVariantList &values, QString *error)
{
    QStringList result;
    QSqlQuery query;
    if (!context.exec(query, sql, values, error))
        return result;
    while (query.next()) {
        const QString ident = trimText(query.value(0).toString());
        if (!ident.isEmpty())
            result.append(ident);
    }
    return result;
}

} // namespace ListStatements
