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
class DatabaseTransaction
{
public:
    explicit DatabaseTransaction(const QSqlDatabase &database);
    ~DatabaseTransaction();

    DatabaseTransaction(const DatabaseTransaction &) = delete;
    DatabaseTransaction &operator=(const DatabaseTransaction &) = delete;

    // False when the transaction could not be started.
    bool isActive() const { return m_active; }
    // True when the work is now permanent; on failure it was rolled back.
    bool commit();
    void rollback();
    QString errorText() const { return m_error; }

private:
    QSqlDatabase m_database;
    bool m_active = false;
    QString m_error;
};
