#include "schemaconnection.h"

#include <frame/logging.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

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

bool SchemaConnection::reconnect()
{
    ++m_reconnects;
    m_db.close();
    return m_db.open();
}
