#pragma once

#include <database/databasetransaction.h>
#include <database/lockwaitlimit.h>

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The transaction of one save from the issuing tab. It begins by locking the
// row of the seller's numbering scheme, so that desks saving into one server
// database take turns: each reads the counter the desk before it left and
// sees a number stored meanwhile. A lock held by another desk is waited for
// a few seconds; when that desk changed the row meanwhile, or held it longer,
// the transaction starts anew, a bounded number of times. A connection found
// lost before anything was written is opened again once. Nothing between
// begin() and the commit asks the user anything: another desk's save waits
// for the lock meanwhile.
//
//     SaveUnit unit(db);
//     if (!unit.begin(numerationId))
//         return false;              // the user was told
//     ok = save() && unit.commit();
class SaveUnit
{
public:
    explicit SaveUnit(const QSqlDatabase &database);

    // A party row the saved document names: its table (KONTRAHENCI or
    // SPRZEDAWCY) and identifier.
    struct PartyRow
    {
        QString table;
        QString ident;
    };

    // False, after its message, when the transaction could not be started
    // and locked. An empty scheme locks nothing. The rows of the parties are
    // locked after the scheme: a change of a party, which locks its row too,
    // then either sees the document (and keeps its data for it as a version)
    // or is committed before the document, which then names the new data.
    bool begin(const QString &numerationId, const QList<PartyRow> &parties = {});
    bool isActive() const { return m_transaction && m_transaction->isActive(); }
    // False when the commit failed (rolled back; the user was told).
    bool commit();
    void rollback() { m_transaction.reset(); }

    // After a failed save: when the connection turns out to be lost, rolls
    // back, opens it again, tells the user the document was not saved and
    // answers true.
    bool reportLostConnection();

    // Before the checks of a save: a connection found lost is opened again
    // once; false, after the user was told, when that fails.
    static bool reconnectIfLost(const QSqlDatabase &database);

    // How often a lock taken over by another desk's save is tried again.
    static constexpr int lockAttempts = 10;
    // How long one attempt waits for the lock another desk holds, and how
    // many such waits a save makes before it tells the user the database is busy.
    static constexpr int lockTimeoutSeconds = LockWaitLimit::writeSeconds;
    static constexpr int lockWaits = 2;

private:
    enum class Lock { Taken, Conflict, TimedOut, Lost, Failed };
    Lock lockScheme(const QString &numerationId, const QList<PartyRow> &parties);
    Lock lockRow(const QString &sql, const QString &key);

    QSqlDatabase m_database;
    std::optional<DatabaseTransaction> m_transaction;
};

// "The connection was lost and the document was not saved."
QString lostConnectionText();
// "The server does not answer and the document was not saved", with what to do.
QString serverSilentText();
