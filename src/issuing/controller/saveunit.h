#pragma once

#include <database/databasetransaction.h>
#include <database/lockwaitlimit.h>

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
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
    // or is committed before the document, which then names the new data; a
    // removal, which locks the row before it looks for documents naming it,
    // either sees the document (and only flags the party) or removes the row
    // first, and the save is then refused with the record's "not found".
    bool begin(const QString &numerationId, const QList<PartyRow> &parties = {});
    bool isActive() const { return m_transaction && m_transaction->isActive(); }
    // False when the commit failed: rolled back and told, or, when the
    // connection was lost on the commit itself, left unknown (answerLost()).
    // On a server database the commit first writes this desk's save mark.
    bool commit();
    void rollback() { m_transaction.reset(); }
    // The commit was sent and its answer lost with the connection: the server
    // may have stored the document. Nothing was told; mark() is what to look
    // for once the server answers (findMark).
    bool answerLost() const { return m_answerLost; }
    const QString &mark() const { return m_mark; }

    // What a desk finds of the mark of a save whose commit got no answer.
    enum class MarkFound { Stored, NotStored, Unknown };
    // Asks the server (a few seconds at most) and, when it answers, opens the
    // lost connection again and reads this desk's mark: Stored when it is the
    // given one. Unknown while the server does not answer or the read fails.
    // Tells nothing.
    static MarkFound findMark(const QSqlDatabase &database, const QString &mark);

    // The moments of a save, for tests that cut the connection (or let another
    // desk act) at each: the checks done and nothing locked yet, the rows
    // locked (nothing written), the document and the mark written (the commit
    // next), the commit answered, the commit's answer found lost (the mark is
    // looked for next), and the reads of the next document after a save.
    enum class Stage { Locking, Locked, Committing, Committed, AnswerLost, NextDocument };
    static void setStageHook(std::function<void(Stage)> hook);
    static void reach(Stage stage);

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
    enum class Lock { Taken, Missing, Conflict, TimedOut, Lost, Failed };
    Lock lockScheme(const QString &numerationId, const QList<PartyRow> &parties);
    Lock lockRow(const QString &sql, const QString &key);

    bool writeMark();

    QSqlDatabase m_database;
    std::optional<DatabaseTransaction> m_transaction;
    QString m_mark;
    // What tells the row found missing (the scheme, the seller, the purchaser).
    int m_missingMessage = 0;
    bool m_joined = false;
    bool m_answerLost = false;
};

// "The connection was lost and the document was not saved."
QString lostConnectionText();
// "The server does not answer and the document was not saved", with what to do.
QString serverSilentText();
// The same two after the document was stored: the lost connection or the
// silence came later, and the document's number is told as saved.
QString storedLostConnectionText(const QString &number);
QString storedServerSilentText(const QString &number);
// The commit's answer was lost and the server has not answered since: whether
// the document was stored is not known yet.
QString unknownSaveText(const QString &number);
