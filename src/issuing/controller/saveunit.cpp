/*
 * Runs one document save as a database transaction that other desks queue behind. begin() locks
 * the numbering scheme and then the party rows, retrying with a fresh transaction when another
 * desk is in the way; the caller writes the document, and commit() adds a unique mark in the same
 * transaction before committing. If the connection dies during the commit, the mark is the
 * evidence: findMark() later looks it up to learn whether the document was stored. The step that
 * fails decides whether the user is told at once or the outcome is left open through answerLost().
 */
#include "saveunit.h"

#include <database/connectionfailures.h>
#include <database/serveranswer.h>
#include <database/tformdatabase.h>
#include <frame/logging.h>
#include <frame/messages.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

void logFailure(const char *operation, const QString &text)
{
    getLogging().error(QStringLiteral("CommonCode\\issuing\\SaveUnit ")
                       + QLatin1String(operation) + QLatin1Char(' ') + text);
}

bool reopenMain()
{
    // Without a data module there is nothing to reopen, which counts as a failed reconnection.
    TFormDatabase *module = formDatabase();
    return module && module->reconnect();
}

std::function<void(SaveUnit::Stage)> &stageHook()
{
    static std::function<void(SaveUnit::Stage)> s_hook;
    return s_hook;
}

// This run of the program among the desks: its row of save marks.
const QString &deskMark()
{
    // Made once per program run, so successive saves reuse one row of ZNACZNIKI_ZAPISU, and a
    // restarted program no longer finds the marks of its earlier run.
    static const QString s_desk = QUuid::createUuid().toString(QUuid::Id128);
    return s_desk;
}

} // namespace

QString lostConnectionText()
{
    return QStringLiteral("Utracono połączenie z bazą danych.\n"
                          "Dokument nie został zapisany. Sprawdź połączenie i zapisz go ponownie.");
}

QString serverSilentText()
{
    return QStringLiteral("Serwer bazy danych nie odpowiada.\n"
                          "Dokument nie został zapisany. Sprawdź, czy serwer działa i czy sieć "
                          "jest sprawna, a potem zapisz go ponownie.");
}

QString storedLostConnectionText(const QString &number)
{
    return QStringLiteral("Utracono połączenie z bazą danych.\n"
                          "Dokument %1 został zapisany. Sprawdź połączenie przed dalszą pracą.")
            .arg(number);
}

QString storedServerSilentText(const QString &number)
{
    return QStringLiteral("Serwer bazy danych nie odpowiada.\n"
                          "Dokument %1 został zapisany. Sprawdź, czy serwer działa i czy sieć "
                          "jest sprawna.")
            .arg(number);
}

// Goes with the answerLost() outcome: it must neither claim the document as saved nor as unsaved,
// since only findMark() can settle that.
QString unknownSaveText(const QString &number)
{
    return QStringLiteral("Utracono połączenie z bazą danych w chwili zapisu dokumentu %1.\n"
                          "Nie wiadomo jeszcze, czy dokument został zapisany. Gdy serwer znów "
                          "odpowie, naciśnij \"Zapisz\": program to sprawdzi i nie zapisze "
                          "dokumentu drugi raz.")
            .arg(number);
}

void SaveUnit::setStageHook(std::function<void(Stage)> hook)
{
    // The hook is shared by all units of the program; an empty function switches it off, as
    // reach() then does nothing.
    stageHook() = std::move(hook);
}

void SaveUnit::reach(Stage stage)
{
    if (stageHook())
        stageHook()(stage);
}

SaveUnit::SaveUnit(const QSqlDatabase &database)
    : m_database(database)
{
}

// Expects begin() to have just created m_transaction. The locks are taken one after another, the
// scheme first and the parties in the caller's order, and the first one not taken ends the
// sequence, with its result deciding whether begin() retries.
SaveUnit::Lock SaveUnit::lockScheme(const QString &numerationId,
                                     const QList<PartyRow> &parties)
{
    // A connection that could not be opened again earlier counts as lost too.
    if (!m_database.isOpen())
        return Lock::Lost;
    if (!m_transaction->isActive())
        return isConnectionLost(m_database.lastError()) ? Lock::Lost : Lock::Failed;
    if (!numerationId.isEmpty()) {
        const Lock lock = lockRow(QStringLiteral("SELECT ID_NUMERACJI FROM NUMERACJE "
                                                 "WHERE ID_NUMERACJI = ? WITH LOCK"),
                                  numerationId);
        // The message number is kept here because begin() sees only Lock::Missing and could not
        // tell which row was gone.
        if (lock == Lock::Missing)
            m_missingMessage = 90;
        if (lock != Lock::Taken)
            return lock;
    }
    for (const PartyRow &party : parties) {
        // Only the two party tables are ever named here.
        if (party.ident.isEmpty()
            || (party.table != QLatin1String("KONTRAHENCI")
                && party.table != QLatin1String("SPRZEDAWCY")))
            continue;
        // A table name cannot be bound as a parameter, so it is joined into the SQL, which is why
        // the check above admits just two fixed names; the identifier itself is bound.
        const Lock lock = lockRow(QStringLiteral("SELECT IDENT FROM ") + party.table
                                          + QStringLiteral(" WHERE IDENT = ? WITH LOCK"),
                                  party.ident);
        if (lock == Lock::Missing)
            m_missingMessage = party.table == QLatin1String("SPRZEDAWCY") ? 74 : 78;
        if (lock != Lock::Taken)
            return lock;
    }
    return Lock::Taken;
}

SaveUnit::Lock SaveUnit::lockRow(const QString &sql, const QString &key)
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    // Fetching the row takes the lock; a desk holding it is waited for a while.
    bool ok = query.prepare(sql);
    bool expired = false;
    bool found = false;
    if (ok) {
        query.addBindValue(key);
        LockWaitLimit limit(m_database, lockTimeoutSeconds);
        ok = query.exec();
        if (ok) {
            found = query.next();
            // next() answers false both for no row and for a failed fetch, and the lock error may
            // come only with the fetch; the query's error tells the two apart.
            ok = !query.lastError().isValid();
        }
        limit.release();
        expired = limit.expired();
    }
    // A key without its row locks nothing: the row was removed (at another desk), and
    // a document must not name it.
    if (ok)
        return found ? Lock::Taken : Lock::Missing;
    const QSqlError error = query.lastError();
    // Tested before the conflict and loss cases, so that a wait cut short by the limit is counted
    // by begin() as a wait and not reported as a failure.
    if (expired || LockWaitLimit::isCancelled(error))
        return Lock::TimedOut;
    if (isWriteConflict(error))
        return Lock::Conflict;
    logFailure("lockScheme", error.text());
    return isConnectionLost(error) ? Lock::Lost : Lock::Failed;
}

bool SaveUnit::begin(const QString &numerationId, const QList<PartyRow> &parties)
{
    // Inside a transaction of its caller the unit only joins it: there is no
    // starting anew.
    const bool joined = DatabaseTransaction::isOpenOn(m_database);
    bool reconnected = false;
    int waits = 0;
    reach(Stage::Locking);
    for (int attempt = 0; attempt < lockAttempts; ++attempt) {
        m_transaction.emplace(m_database);
        const Lock lock = lockScheme(numerationId, parties);
        if (lock == Lock::Taken) {
            m_joined = joined;
            reach(Stage::Locked);
            return true;
        }
        // Ends the attempt before anything is told or tried again, so locks already taken, such as
        // the scheme when a party row was busy, do not keep other desks waiting behind a message
        // box.
        m_transaction.reset();
        if (lock == Lock::Failed) {
            showMessage(62);
            return false;
        }
        if (lock == Lock::Missing) {
            logFailure("begin", QStringLiteral("a row the document names is gone"));
            showMessage(m_missingMessage);
            return false;
        }
        if (lock == Lock::Lost) {
            // Nothing was written yet: open the connection again once and repeat.
            if (joined || reconnected || !reopenMain()) {
                tellLostConnection();
                return false;
            }
            // The retry after reopening uses up one of the lockAttempts, and a second loss ends
            // the save.
            reconnected = true;
        } else if (joined || (lock == Lock::TimedOut && ++waits >= lockWaits)) {
            // Conflicts may repeat until lockAttempts runs out, but timeouts stop at lockWaits:
            // with 2, the second expired wait leaves the loop. A joined unit leaves at the first
            // of either, because it cannot restart its caller's transaction.
            break;
        }
    }
    showMessageText(MessageType::Error,
                    QStringLiteral("Dokument nie został zapisany: baza danych jest zajęta "
                                   "zapisem na innym stanowisku.\nSpróbuj zapisać go ponownie."));
    return false;
}

bool SaveUnit::reconnectIfLost(const QSqlDatabase &database)
{
    if (reopenIfLost(database))
        return true;
    logFailure("reconnectIfLost", QStringLiteral("the connection could not be opened again"));
    tellLostConnection();
    return false;
}

bool SaveUnit::writeMark()
{
    // Only a server can take a commit and lose its answer; a local file needs no mark.
    if (m_joined || m_database.hostName().isEmpty())
        return true;
    // The mark belongs to the same transaction as the document, so both are stored or neither is.
    // MATCHING on STANOWISKO overwrites this desk's previous mark instead of adding a row.
    m_mark = QUuid::createUuid().toString(QUuid::Id128);
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (query.prepare(QStringLiteral("UPDATE OR INSERT INTO ZNACZNIKI_ZAPISU (STANOWISKO, "
                                     "ZNACZNIK) VALUES (?, ?) MATCHING (STANOWISKO)"))) {
        query.addBindValue(deskMark());
        query.addBindValue(m_mark);
        if (query.exec())
            return true;
    }
    logFailure("writeMark", query.lastError().text());
    // An empty mark tells commit() and findMark() that there is nothing to look for.
    m_mark.clear();
    return false;
}

bool SaveUnit::commit()
{
    // With no transaction held there is nothing to commit, and that counts as success.
    if (!m_transaction)
        return true;
    if (!writeMark()) {
        m_transaction.reset();
        if (!reportLostConnection())
            showMessage(62);
        return false;
    }
    reach(Stage::Committing);
    const bool ok = m_transaction->commit();
    m_transaction.reset();
    if (ok) {
        reach(Stage::Committed);
        return true;
    }
    // The commit went out: when the connection is gone with its answer, the
    // server may have stored the document before it went.
    QSqlError error;
    // All three must hold: a mark was written, the connection no longer answers, and the error is
    // a loss. A failed commit on a live connection, or one without a mark, is reported as an
    // ordinary failure below.
    if (!m_mark.isEmpty() && !connectionAnswers(m_database, &error) && isConnectionLost(error)) {
        logFailure("commit", QStringLiteral("the commit's answer was lost: ") + error.text());
        m_answerLost = true;
        reach(Stage::AnswerLost);
        return false;
    }
    if (!reportLostConnection())
        showMessage(62);
    return false;
}

// Call it before this desk commits another marked save: the new mark replaces the old one, and the
// earlier document would then read as NotStored.
SaveUnit::MarkFound SaveUnit::findMark(const QSqlDatabase &database, const QString &mark)
{
    if (mark.isEmpty())
        return MarkFound::Unknown;
    // The server is asked first, within a time limit, so that reopening is not attempted against a
    // silent one.
    if (askServer(database, serverAnswerSeconds) != ServerAnswer::Answers
        || !reopenIfLost(database))
        return MarkFound::Unknown;
    QSqlDatabase db = database;
    // The connection object may have been opened anew: the module's own.
    if (TFormDatabase *module = formDatabase();
        module && module->mainDatabase().connectionName() == database.connectionName())
        db = module->mainDatabase();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT ZNACZNIK FROM ZNACZNIKI_ZAPISU "
                                      "WHERE STANOWISKO = ?"))) {
        logFailure("findMark", query.lastError().text());
        return MarkFound::Unknown;
    }
    query.addBindValue(deskMark());
    if (!query.exec()) {
        logFailure("findMark", query.lastError().text());
        return MarkFound::Unknown;
    }
    // A missing row and a different mark both mean NotStored, but only once the error check below
    // has ruled out a failed read; otherwise a document already stored could be saved twice.
    const bool stored = query.next() && query.value(0).toString() == mark;
    if (query.lastError().isValid()) {
        logFailure("findMark", query.lastError().text());
        return MarkFound::Unknown;
    }
    return stored ? MarkFound::Stored : MarkFound::NotStored;
}

bool SaveUnit::reportLostConnection()
{
    QSqlError error;
    // Answers false without a message when the connection is alive or the error is of another
    // kind, leaving the caller to tell its own failure, as commit() does with message 62.
    if (connectionAnswers(m_database, &error) || !isConnectionLost(error))
        return false;
    // The transaction has to end before the connection under it is reopened. The result of
    // reopening is not checked: the document is unsaved either way and the user gets the same
    // message.
    m_transaction.reset();
    logFailure("reportLostConnection", QStringLiteral("the save was not written"));
    reopenMain();
    tellLostConnection();
    return true;
}
