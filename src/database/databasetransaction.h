#pragma once

#include <QSqlDatabase>
#include <QString>

// One explicit transaction on a connection for a multi-statement write.
// It rolls back when it goes out of scope without commit(), so every early
// return or failure leaves nothing half-written:
//
//     DatabaseTransaction transaction(mainDatabase());
//     if (!transaction.isActive() || !writeHeader() || !writeLines())
//         return false;
//     return transaction.commit();
//
// A transaction made while another one is open on the same connection joins
// it: its commit only hands the work on, and its rollback (or going out of
// scope uncommitted) makes the outer commit fail and roll everything back. So
// a caller can run several writers, each with its own DatabaseTransaction, as
// one unit.
class DatabaseTransaction
{
public:
    explicit DatabaseTransaction(const QSqlDatabase &database);
    ~DatabaseTransaction();

    DatabaseTransaction(const DatabaseTransaction &) = delete;
    DatabaseTransaction &operator=(const DatabaseTransaction &) = delete;

    // False when the transaction could not be started.
    bool isActive() const { return m_active; }
    // True when the work is now permanent (or, joined, handed on to the outer
    // transaction); on failure it was rolled back.
    bool commit();
    void rollback();
    QString errorText() const { return m_error; }

    // True while a DatabaseTransaction is open on the connection.
    static bool isOpenOn(const QSqlDatabase &database);
    // The connection was closed and opened again under an open transaction,
    // whose work went with the old attachment: it can only fail now. The
    // statements still run inside it go into a transaction of the new
    // attachment, which the outer one's end rolls back.
    static void connectionReopened(const QSqlDatabase &database);

private:
    QSqlDatabase m_database;
    bool m_active = false;
    bool m_joined = false;
    QString m_error;
};
