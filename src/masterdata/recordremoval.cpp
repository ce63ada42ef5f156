/*
 * Removes one row of a table, or flags it as deleted, provided it still holds the values the user
 * chose it by. Each attempt opens a write scope, locks and rereads the row, compares it, asks
 * check for a verdict and then deletes, flags or keeps it. Conflicts with other desks are run
 * again when the transaction is the removal's own. Messages for the user come only after the last
 * attempt has let go of the row, so an open message box never holds a lock.
 */
#include "recordremoval.h"

#include "rowmerge.h"
#include "writescope.h"

#include <database/connectionfailures.h>
#include <database/databasetransaction.h>
#include <database/lockwaitlimit.h>
#include <database/serverroad.h>
#include <database/tformdatabase.h>
#include <frame/messages.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// How often a removal that met another desk's change of the row (or its lock
// held past the limit) is run again from its start.
constexpr int removeAttempts = 5;

// What one attempt came to, before its transaction ends.
enum class Step { Deleted, Flagged, Kept, Missing, Changed, Retry, Failed };

} // namespace

RecordRemoval::Outcome RecordRemoval::remove(const DbContext &context) const
{
    // A stopped server would hold the removal, and the window, without end.
    if (!serverAnswersForRoad(context.database()))
        return Outcome::Failed;
    // Only a transaction of its own can be run again.
    const bool own = !context.callerTransaction()
                     && !DatabaseTransaction::isOpenOn(context.database());
    // What the user chose the row by, as far as the row's table holds it (a
    // list may show joined or worked-out fields beside).
    RowValues compared;
    if (!chosen.isEmpty()) {
        const QSqlRecord tableColumns = context.database().record(table);
        for (const QString &column : chosen.columns()) {
            if (tableColumns.contains(column))
                compared.set(column, chosen.value(column));
        }
        // Values were given but none matches a column of the table, which means the columns could
        // not be read. Going on would skip the comparison and delete a row that may have changed.
        if (compared.isEmpty()) {
            if (log)
                log(QStringLiteral("the columns of %1 could not be read").arg(table));
            if (!context.isOpen() || (formDatabase() && formDatabase()->connectionLost()))
                tellLostConnection();
            else
                failed();
            return Outcome::Failed;
        }
    }
    // These are the columns to reread. Without chosen values the key alone is selected, so the
    // statement stays valid and only the row's presence and its flag are tested.
    QStringList columns = compared.columns();
    if (columns.isEmpty())
        columns.append(keyColumn);
    if (!deletedFlag.isEmpty() && !columns.contains(deletedFlag))
        columns.append(deletedFlag);
    QString error;
    QStringList changed;
    Step step = Step::Failed;
    for (int attempt = 1; attempt <= removeAttempts; ++attempt) {
        error.clear();
        changed.clear();
        // Scope and error state are new for each attempt, so nothing read or written in a failed
        // one carries over. The joined context puts the statements of check and alongside into
        // this same transaction.
        WriteScope scope(context);
        const DbContext joined(context.database(), true);
        if (!scope.isActive()) {
            error = scope.errorText();
            step = Step::Failed;
            break;
        }
        // The query and the lock limit live inside the lambda, so both are gone before the commit
        // or rollback that follows it.
        const auto attemptOnce = [&]() -> Step {
            // A document being saved at another desk holds the row: waited for
            // a few seconds at most.
            LockWaitLimit limit(context.database());
            QSqlQuery query;
            // Fetching the row locks it until the transaction ends.
            if (!joined.exec(query,
                             QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? WITH LOCK")
                                     .arg(columns.join(QStringLiteral(", ")), table, keyColumn),
                             {key}, &error)) {
                // A lock wait that ran out, a cancelled statement and a write conflict all mean
                // another desk was in the way, so they are worth another try. Any other error
                // would only repeat itself.
                const QSqlError failure = joined.failure(query);
                limit.release();
                return limit.expired() || LockWaitLimit::isCancelled(failure)
                                       || isWriteConflict(failure)
                               ? Step::Retry
                               : Step::Failed;
            }
            // next() is also false when fetching fails, for instance on the lock, so the error is
            // looked at before the row is called missing.
            if (!query.next()) {
                if (query.lastError().isValid()) {
                    error = query.lastError().text();
                    return isWriteConflict(query.lastError()) ? Step::Retry : Step::Failed;
                }
                return Step::Missing;
            }
            // Values are matched by position, so this loop must follow the order of columns used
            // in the SELECT.
            RowValues stored;
            for (int i = 0; i < columns.size(); ++i)
                stored.set(columns.at(i), query.value(i));
            const bool chosenFlagged =
                    !deletedFlag.isEmpty() && compared.value(deletedFlag).toInt() != 0;
            const bool storedFlagged =
                    !deletedFlag.isEmpty() && stored.value(deletedFlag).toInt() != 0;
            // Flagged removed at another desk meanwhile: as good as gone.
            if (storedFlagged && !chosenFlagged)
                return Step::Missing;
            // If the list showed one TELEFON and the row now holds another, changed becomes
            // "TELEFON" and nothing is deleted. The flag is left out because the test above has
            // dealt with it: a row chosen as flagged and restored since goes on to the check.
            for (const QString &column : compared.columns()) {
                if (column != deletedFlag
                    && !RowMerge::same(compared.value(column), stored.value(column)))
                    changed.append(column);
            }
            if (!changed.isEmpty())
                return Step::Changed;
            // Asked only now, with the row locked and known to be unchanged. Without a check the
            // row is simply deleted.
            const Verdict verdict = check ? check(joined, &error) : Verdict::Delete;
            switch (verdict) {
            case Verdict::Keep:
                return Step::Kept;
            case Verdict::Failed:
                return Step::Failed;
            case Verdict::Flag:
                // A row that already carries the flag needs no UPDATE but is still reported as
                // flagged.
                if (storedFlagged
                    || joined.exec(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 = ?")
                                           .arg(table, deletedFlag, keyColumn),
                                   {key}, &error))
                    return Step::Flagged;
                break;
            case Verdict::Delete: {
                int rows = 0;
                // Dependent rows go first; if alongside fails, the DELETE is not run. Anything but
                // exactly one deleted row counts as a failure, and the attempt is not committed.
                if ((!alongside || alongside(joined, &error))
                    && joined.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                           .arg(table, keyColumn),
                                   {key}, &error, &rows)) {
                    if (rows == 1)
                        return Step::Deleted;
                    error = QStringLiteral("the row is gone");
                }
                break;
            }
            }
            // Only the error text is left at this point, so it is wrapped in a QSqlError for
            // isWriteConflict() to judge.
            const QSqlError failure(QString(), error, QSqlError::StatementError);
            return isWriteConflict(failure) ? Step::Retry : Step::Failed;
        };
        step = attemptOnce();
        // Only a deletion or a flag is committed. The commit can itself meet a conflict, and then
        // the whole attempt is repeated.
        if ((step == Step::Deleted || step == Step::Flagged) && !scope.commit()) {
            error = scope.errorText();
            const QSqlError failure(QString(), error, QSqlError::StatementError);
            step = isWriteConflict(failure) ? Step::Retry : Step::Failed;
        }
        // The row is let go before anything is told.
        scope.rollback();
        if (step != Step::Retry)
            break;
        if (log)
            log(QStringLiteral("met another desk's change, run again: ") + error);
        // Inside a caller's transaction the first conflict ends the loop with the step still at
        // Retry, which is reported below as Changed, the same as five conflicts in a row.
        if (!own)
            break;
    }
    switch (step) {
    case Step::Deleted:
        return Outcome::Deleted;
    case Step::Flagged:
        if (tellFlagged)
            tellFlagged();
        return Outcome::Flagged;
    case Step::Kept:
        if (tellKept)
            tellKept();
        return Outcome::Kept;
    case Step::Missing:
        if (log)
            log(QStringLiteral("no row ") + key);
        if (tellMissing)
            tellMissing();
        else
            showMessage(missingMessage);
        return Outcome::Missing;
    case Step::Changed:
        if (log)
            log(QStringLiteral("changed at another desk meanwhile: ")
                + changed.join(QStringLiteral(", ")));
        showMessageText(MessageType::Warning, changedElsewhereText(whose, key, changed));
        return Outcome::Changed;
    case Step::Retry:
        // Another desk kept changing or holding the row.
        showMessageText(MessageType::Warning, changedElsewhereText(whose, key, {}));
        return Outcome::Changed;
    case Step::Failed:
        break;
    }
    if (log)
        log(error);
    const QSqlError failure(QString(), error, QSqlError::StatementError);
    if (isConnectionLost(failure) || !context.isOpen())
        tellLostConnection();
    else
        failed();
    return Outcome::Failed;
}

// Message 40 is the general text for callers that set no tellFailed of their own.
void RecordRemoval::failed() const
{
    if (tellFailed)
        tellFailed();
    else
        showMessage(40);
}

QString RecordRemoval::changedElsewhereText(const QString &whose, const QString &key,
                                            const QStringList &columns)
{
    // The three values are filled in by one arg() call, so a key that itself contains "%3" is not
    // replaced again. After repeated conflicts the column list is empty, since no differing field
    // is known.
    return QStringLiteral("Dane %1 %2 zostały właśnie zmienione na innym stanowisku%3, "
                          "więc ich nie usunięto.\nOdśwież listę, aby zobaczyć obecne dane, "
                          "i usuń je ponownie, jeśli trzeba.")
            .arg(whose, key, RowMerge::fieldsNamed(columns));
}
