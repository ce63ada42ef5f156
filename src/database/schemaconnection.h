#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class ILogging;

// Runs the schema statements of the table creators, the views and the upgrade
// on the main connection. Every statement commits on its own (Firebird needs
// DDL committed before anything uses the new objects). It keeps the texts it
// ran and counts its reconnects, so callers and tests can see what was done.
class SchemaConnection
{
public:
    explicit SchemaConnection(const QSqlDatabase &db);
    SchemaConnection(const QSqlDatabase &db, ILogging &log);

    QSqlDatabase database() const { return m_db; }
    ILogging &log() const { return *m_log; }
    bool isConnected() const;

    // Runs one statement without a result set. A failure writes one line,
    // "CommonCode\database\DatabaseF TFormDatabase::useDynamic <message>", as
    // ERROR when logAsError, else as DEBUG, and answers false. reconnectAfter
    // closes and reopens the connection after a successful statement.
    bool useDynamic(const QString &sql, bool reconnectAfter, bool logAsError);
    // The same for a statement with bound values; failures are logged as ERROR.
    bool useDynamic(const QString &sql, const QVariantList &values);
    // The view statements' runner: a failure writes
    // "CommonCode\database\SqlCreateViewF execSql <message>" as ERROR.
    bool execSql(const QString &sql);

    // Closes and reopens the connection. False when it cannot be reopened.
    // While reconnects are deferred, a reconnect of an open connection is only
    // noted and done by the next flushReconnect().
    bool reconnect();

    // Every statement here commits on its own, so what a reconnect adds is a
    // fresh attachment, and a fresh attachment costs the engine far more than
    // the statement before it. A run of statements that asks for one after
    // each of them (the upgrade's steps) defers them, and flushes once at its
    // end.
    void setReconnectsDeferred(bool deferred) { m_reconnectsDeferred = deferred; }
    bool reconnectsDeferred() const { return m_reconnectsDeferred; }
    // Does the reconnect put off, if one is. False, with the failure recorded
    // against the last statement, when the connection cannot be reopened.
    bool flushReconnect();

    // A transaction of the driver over several statements; outside one every statement
    // without bound values runs in a transaction of its own that is rolled back when the
    // engine refuses its commit, so that nothing stays open on the attachment.
    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();

    const QStringList &statements() const { return m_statements; }
    int reconnects() const { return m_reconnects; }

    // The statement that failed last and the engine's words for it; failures()
    // counts them, so a caller can tell whether a piece of work had one.
    struct Failure
    {
        QString statement;
        QString error;
    };
    const Failure &lastFailure() const { return m_lastFailure; }
    int failures() const { return m_failures; }
    // A statement the engine took without effect (a drop that left its
    // column) counts as failed with this reason.
    void recordFailure(const QString &statement, const QString &error);

private:
    bool run(const QString &sql, const QVariantList &values, QString *error);

    QSqlDatabase m_db;
    ILogging *m_log;
    QStringList m_statements;
    int m_reconnects = 0;
    Failure m_lastFailure;
    int m_failures = 0;
    bool m_inTransaction = false;
    bool m_reconnectsDeferred = false;
    bool m_reconnectPending = false;
};
