/*
 * Locks the rows a write is about to name and tells the user why such a write failed.
 * namedByChange narrows the references to those whose column changes, and lockNamedRows locks them
 * one by one in the caller's transaction, stopping at the first row that is gone or cannot be
 * locked. The NamedRow it leaves in `missing` is what tellFailedWrite later uses to choose the
 * message.
 */
#include "namedrows.h"

#include "rowvalues.h"

#include <database/connectionfailures.h>
#include <database/lockwaitlimit.h>
#include <frame/messages.h>
#include <frame/notices.h>

#include <QSqlError>
#include <QSqlQuery>

bool lockNamedRows(const DbContext &context, const QList<NamedRow> &rows, NamedRow *missing,
                   QString *error)
{
    for (const NamedRow &row : rows) {
        if (row.key.isEmpty())
            continue;
        // A desk saving a document or removing the row holds it: waited for a
        // few seconds at most.
        LockWaitLimit limit(context.database());
        QSqlQuery query;
        if (!context.exec(query,
                          QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? WITH LOCK")
                                  .arg(row.keyColumn, row.table),
                          {row.key}, error))
            return false;
        const bool found = query.next();
        // next() returns false both for no row and for a fetch that failed, so the error is looked
        // at before the row counts as gone.
        if (query.lastError().isValid()) {
            *error = query.lastError().text();
            return false;
        }
        if (!found) {
            *missing = row;
            *error = QStringLiteral("%1 %2 is gone").arg(row.table, row.key);
            return false;
        }
    }
    return true;
}

QList<NamedRow> namedByChange(const QList<std::pair<QString, NamedRow>> &references,
                              const RowValues &changed)
{
    QList<NamedRow> rows;
    for (const auto &[column, row] : references) {
        if (changed.has(column) && !row.key.isEmpty())
            rows.append(row);
    }
    return rows;
}

void tellFailedWrite(const NamedRow &missing, const QString &error, int failedMessage)
{
    if (missing.table.isEmpty()) {
        // Only the failure's text reaches this point, so it is wrapped in a QSqlError again for
        // isConnectionLost to judge.
        if (isConnectionLost(QSqlError(QString(), error, QSqlError::StatementError)))
            tellLostConnection();
        else
            showMessage(failedMessage);
    } else if (missing.missingIsNotice) {
        showNotice(unsigned(missing.missingMessage));
    } else {
        showMessage(missing.missingMessage);
    }
}
