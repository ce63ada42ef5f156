#include "schemaconnection.h"

#include "clientstatus.h"

#include <frame/logging.h>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <ibase.h>

namespace {

// Runs the statement in a transaction of its own through the client library. The driver
// forgets a transaction whose commit the engine refused (a change of the catalogue that
// the engine checks only then, a drop of a column a user's procedure reads) and answers
// the statement as done: the transaction would stay open with its locks, the attachment
// could not be closed, and the engine would keep the file open for every later
// attachment to its name. Here a refused commit is rolled back and reported. False in
// *handled when the connection offers no handle of the client library.
bool runInOwnTransaction(const QSqlDatabase &db, const QString &sql, QString *error,
                         bool *handled)
{
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    bool ok = false;
    isc_db_handle attachment = handle.toUInt(&ok);
    *handled = ok && attachment != 0;
    if (!*handled)
        return false;
    ISC_STATUS_ARRAY status;
    isc_tr_handle transaction = 0;
    if (isc_start_transaction(status, &transaction, 1, &attachment, 0, nullptr) != 0) {
        *error = clientStatusText(status);
        return false;
    }
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_execute_immediate(status, &attachment, &transaction, 0, text.constData(),
                                   SQL_DIALECT_V6, nullptr)
                == 0
        && isc_commit_transaction(status, &transaction) == 0)
        return true;
    *error = clientStatusText(status);
    ISC_STATUS_ARRAY ignored;
    if (transaction)
        isc_rollback_transaction(ignored, &transaction);
    return false;
}

} // namespace

SchemaConnection::SchemaConnection(const QSqlDatabase &db)
    : SchemaConnection(db, getLogging())
{
}

SchemaConnection::SchemaConnection(const QSqlDatabase &db, ILogging &log)
    : m_db(db)
    , m_log(&log)
{
}

bool SchemaConnection::isConnected() const
{
    return m_db.isOpen();
}

bool SchemaConnection::run(const QString &sql, const QVariantList &values, QString *error)
{
    m_statements << sql;
    if (values.isEmpty() && !m_inTransaction) {
        bool handled = false;
        const bool done = runInOwnTransaction(m_db, sql, error, &handled);
        if (handled)
            return done;
    }
    QSqlQuery query(m_db);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant &v : values)
            query.addBindValue(v);
        ok = query.exec();
    }
    if (!ok)
        *error = query.lastError().text();
    return ok;
}

bool SchemaConnection::useDynamic(const QString &sql, bool reconnectAfter, bool logAsError)
{
    QString error;
    bool ok = run(sql, {}, &error);
    if (ok && reconnectAfter && !reconnect()) {
        ok = false;
        error = m_db.lastError().text();
    }
    if (!ok) {
        recordFailure(sql, error);
        const QString line = QStringLiteral(
                                     "CommonCode\\database\\DatabaseF TFormDatabase::useDynamic ")
                             + error;
        if (logAsError)
            m_log->error(line);
        else
            m_log->debug(line);
    }
    return ok;
}

bool SchemaConnection::useDynamic(const QString &sql, const QVariantList &values)
{
    QString error;
    if (run(sql, values, &error))
        return true;
    recordFailure(sql, error);
    m_log->error(QStringLiteral("CommonCode\\database\\DatabaseF TFormDatabase::useDynamic ")
                 + error);
    return false;
}

bool SchemaConnection::execSql(const QString &sql)
{
    QString error;
    if (run(sql, {}, &error))
        return true;
    recordFailure(sql, error);
    m_log->error(QStringLiteral("CommonCode\\database\\SqlCreateViewF execSql ") + error);
    return false;
}

void SchemaConnection::recordFailure(const QString &statement, const QString &error)
{
    m_lastFailure = {statement, error};
    ++m_failures;
}

bool SchemaConnection::beginTransaction()
{
    m_inTransaction = m_db.transaction();
    return m_inTransaction;
}

bool SchemaConnection::commitTransaction()
{
    m_inTransaction = false;
    return m_db.commit();
}

void SchemaConnection::rollbackTransaction()
{
    m_inTransaction = false;
    m_db.rollback();
}

bool SchemaConnection::reconnect()
{
    if (m_reconnectsDeferred && m_db.isOpen() && !m_inTransaction) {
        m_reconnectPending = true;
        return true;
    }
    m_reconnectPending = false;
    ++m_reconnects;
    m_db.close();
    return m_db.open();
}

bool SchemaConnection::flushReconnect()
{
    if (!m_reconnectPending)
        return true;
    m_reconnectPending = false;
    ++m_reconnects;
    m_db.close();
    if (m_db.open())
        return true;
    const QString error = m_db.lastError().text();
    recordFailure(m_statements.isEmpty() ? QString() : m_statements.last(), error);
    m_log->error(QStringLiteral("CommonCode\\database\\DatabaseF TFormDatabase::useDynamic ")
                 + error);
    return false;
}
