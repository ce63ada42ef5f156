/*
 * Saves a record in passes: each opens a WriteScope, lets RowMerge::writeChanged read, merge and
 * write the row, then either commits it with `alongside` or rolls back. Each ending becomes a
 * return value and, unless the save succeeded, a message or a hook call. A write conflict starts
 * another pass only when the transaction belongs to this call. *read changes only on success or on
 * a clash, so a repeated pass merges from the same starting point against the row as it is stored
 * by then.
 */
#include "recordupdate.h"

#include "rowmerge.h"
#include "writescope.h"

#include <database/connectionfailures.h>
#include <database/databasetransaction.h>
#include <database/lockwaitlimit.h>
#include <frame/messages.h>

#include <QSqlError>

#include <optional>

namespace {

// How often a change met by another desk's change of the row is tried again after it.
constexpr int writeAttempts = 5;

} // namespace

bool RecordUpdate::save(const DbContext &context, QVariantList *read,
                        const RowValues &edited) const
{
    // Only a transaction of its own can be run again.
    const bool own = !context.callerTransaction()
                     && !DatabaseTransaction::isOpenOn(context.database());
    // Outlives the pass, as writeChanged, `alongside` and the scope all report through it; each
    // pass starts it again from the scope's own text.
    QString error;
    for (int attempt = 1;; ++attempt) {
        WriteScope scope(context);
        const DbContext joined(context.database(), true);
        error = scope.errorText();
        QStringList clashes;
        // Failed stands for a scope that could not begin: the switch then falls to the failure
        // path with the scope's text in `error`.
        RowMerge::Outcome outcome = RowMerge::Outcome::Failed;
        if (scope.isActive()) {
            // Ends with this block, so the limit covers the read and write of the row but not
            // `alongside` or the commit.
            std::optional<LockWaitLimit> limit;
            if (limitLockWait)
                limit.emplace(context.database());
            outcome = RowMerge::writeChanged(joined, table, keyColumn, key, read, edited,
                                             &clashes, &error, hooks);
        }
        switch (outcome) {
        case RowMerge::Outcome::Missing:
            // Removed meanwhile: nothing else may be written.
            log(QStringLiteral("no row ") + key);
            // Rolled back before the message, or the transaction would stay open for as long as
            // the user leaves the box on screen.
            scope.rollback();
            if (tellMissing)
                tellMissing();
            else
                showMessage(missingMessage);
            return false;
        case RowMerge::Outcome::Clash: {
            log(QStringLiteral("changed at another desk meanwhile: ")
                + clashes.join(QStringLiteral(", ")));
            scope.rollback();
            QStringList captions;
            // changedElsewhereText looks each entry up as a column again; a caption that is no
            // column name comes back from that look-up as it is.
            for (const QString &column : clashes)
                captions.append(captionOf ? captionOf(column) : column);
            showMessageText(MessageType::Warning,
                            RowMerge::changedElsewhereText(whose, key, captions));
            return false;
        }
        case RowMerge::Outcome::Unchanged:
            *read = edited.values();
            return true;
        case RowMerge::Outcome::Written:
            // A failed `alongside` skips the commit, so the row and what goes with it are stored
            // together or not at all.
            if ((!alongside || alongside(joined, &error)) && scope.commit()) {
                *read = edited.values();
                return true;
            }
            // A failed commit leaves `error` empty, and its reason is then taken from the scope.
            if (error.isEmpty())
                error = scope.errorText();
            break;
        case RowMerge::Outcome::Failed:
            break;
        }
        scope.rollback(); // the row is let go before the box
        log(error);
        // Only the text of the error is left here, so it is wrapped again for the two checks that
        // take a QSqlError.
        const QSqlError failure(QString(), error, QSqlError::StatementError);
        // The hook gets a lost connection too, but never a conflict, which has to reach the retry
        // below.
        if (failed && !isWriteConflict(failure)) {
            failed(error);
            return false;
        }
        if (isConnectionLost(failure)) {
            tellLostConnection();
            return false;
        }
        if (!isWriteConflict(failure))
            break;
        // A joined transaction stops at its first conflict, one of its own at the fifth. No column
        // is known to clash here, so the text names none.
        if (!own || attempt >= writeAttempts) {
            showMessageText(MessageType::Warning, RowMerge::changedElsewhereText(whose, key, {}));
            return false;
        }
    }
    showMessage(failedMessage);
    return false;
}
