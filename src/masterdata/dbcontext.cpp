/*
 * Runs prepared statements on one connection and hands back failures as text or as an error
 * object. The exec() overloads and hasRow() all pass through the first exec(), which tests the
 * connection.
 */
#include "dbcontext.h"

#include <database/connectionfailures.h>
#include <database/tformdatabase.h>

#include <QSqlError>
#include <QSqlQuery>

DbContext::DbContext(const QSqlDatabase &database, bool callerTransaction)
    : m_database(database), m_callerTransaction(callerTransaction)
{
}

DbContext DbContext::main()
{
    TFormDatabase *module = formDatabase();
    return module ? DbContext(module->mainDatabase()) : DbContext();
}

bool DbContext::exec(QSqlQuery &query, const QString &sql, const QVariantList &values,
                     QString *error) const
{
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("Brak połączenia z bazą danych.");
        return false;
    }
    // Whatever query the caller passed is replaced, which binds it to this connection and not to
    // the default one.
    query = QSqlQuery(m_database);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    // On success *error is left untouched, so callers that test it for emptiness must start with
    // an empty string.
    if (!ok && error)
        *error = query.lastError().text();
    return ok;
}

bool DbContext::exec(const QString &sql, const QVariantList &values, QString *error,
                     int *rowsAffected) const
{
    QSqlQuery query;
    if (!exec(query, sql, values, error))
        return false;
    if (rowsAffected)
        *rowsAffected = query.numRowsAffected();
    return true;
}

bool DbContext::hasRow(const QString &sql, const QVariantList &values, QString *error) const
{
    QSqlQuery query;
    if (!exec(query, sql, values, error))
        return false;
    return query.next();
}

QSqlError DbContext::failure(const QSqlQuery &query) const
{
    // With a closed connection exec() returns before touching the query, whose own error would say
    // nothing.
    if (!isOpen())
        return closedConnectionError();
    return query.lastError();
}
