/*
 * Preserves the earlier state of a party when it changes: the stored row is hidden under a version
 * identifier, and the documents that named the party can be tied to that version.
 * freeVersionIdentifier finds the name, hideAsVersion moves the row to it, setVersion writes it
 * into the documents, and rename carries a changed identifier into them. The document functions
 * walk a list of table columns and stop at the first failed statement. They do not undo what ran
 * before it, so the caller has to deal with a half-finished series.
 */
#include "partyversions.h"

#include "dbcontext.h"

#include <frame/configuration.h>
#include <frame/dateconversions.h>
#include <platform/clock.h>

#include <QSqlQuery>

namespace PartyVersions {

namespace {

// Room left in IDENT (100 characters) for the date and time.
const int identifierPart = 80;

} // namespace

int runningEdition()
{
    IConfiguration *configuration = getConfiguration();
    return configuration ? configuration->editionType() : 1;
}

QString versionIdentifier(const QString &loadedIdent)
{
    return versionIdentifier(loadedIdent, currentDateTime());
}

// A 100-character identifier keeps its first 80 and gains 19 for the date, the space and the time,
// which makes 99 and fits IDENT. Identifiers that share their first 80 characters give the same
// text for the same moment.
QString versionIdentifier(const QString &loadedIdent, const QDateTime &moment)
{
    return loadedIdent.left(identifierPart) + formatDateIso(moment.date()) + QLatin1Char(' ')
           + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

QString freeVersionIdentifier(const QString &partyTable, const QList<PartyColumn> &documents,
                              const QString &loadedIdent, const DbContext &context,
                              QString *error)
{
    // The table name is joined into the SQL because a name cannot be bound as a value, so only
    // these two are let through. Here error must point to a string, while isNamed accepts null.
    if (partyTable != QLatin1String("KONTRAHENCI") && partyTable != QLatin1String("SPRZEDAWCY")) {
        *error = QStringLiteral("Not a party table: ") + partyTable;
        return QString();
    }
    // Old rows are found by this text, so a taken second gives way to the next one
    // rather than to another format.
    const int attempts = 3600;
    // The clock is read once, so the candidates advance by exactly one second each: if 14:05:09 is
    // taken, 14:05:10 is tried next, up to 3599 seconds ahead.
    const QDateTime now = currentDateTime();
    const QString partyRow =
            QStringLiteral("SELECT IDENT FROM ") + partyTable + QStringLiteral(" WHERE IDENT = ?");
    for (int second = 0; second < attempts; ++second) {
        const QString candidate = versionIdentifier(loadedIdent, now.addSecs(second));
        QString failure;
        // Documents are searched only when the party table was read without failure and has no
        // such row.
        const bool taken = context.hasRow(partyRow, {candidate}, &failure)
                           || (failure.isEmpty()
                               && isNamed(documents, candidate, context, &failure));
        // This test must come before the one of taken: isNamed answers true when it fails, and a
        // broken connection would otherwise be tried again for every remaining second.
        if (!failure.isEmpty()) {
            *error = failure;
            return QString();
        }
        if (!taken)
            return candidate;
    }
    *error = QStringLiteral("no free version identifier for ") + loadedIdent;
    return QString();
}

bool isNamed(const QList<PartyColumn> &columns, const QString &ident,
             const DbContext &context, QString *error)
{
    // An empty identifier names nobody; without this test, rows whose party column holds an empty
    // text could count as a use.
    if (ident.isEmpty())
        return false;
    for (const PartyColumn &party : columns) {
        QString sql = QStringLiteral("SELECT FIRST 1 ") + party.column + QStringLiteral(" FROM ")
                      + party.table + QStringLiteral(" WHERE ") + party.column
                      + QStringLiteral(" = ?");
        QVariantList values{ident};
        // The bound values must match the placeholders: one for a plain party column, two when a
        // version column is searched as well.
        if (!party.versionColumn.isEmpty()) {
            sql += QStringLiteral(" OR ") + party.versionColumn + QStringLiteral(" = ?");
            values.append(ident);
        }
        QString failure;
        const bool found = context.hasRow(sql, values, &failure);
        if (!failure.isEmpty()) {
            if (error)
                *error = party.table + QStringLiteral(": ") + failure;
            return true;
        }
        if (found)
            return true;
    }
    return false;
}

bool rename(const QList<PartyColumn> &columns, const QString &newIdent,
            const QString &oldIdent, const DbContext &context, QString *error)
{
    // Version columns are left alone, so documents already tied to an older version keep it.
    for (const PartyColumn &party : columns) {
        const QString sql = QStringLiteral("UPDATE ") + party.table + QStringLiteral(" SET ")
                            + party.column + QStringLiteral(" = ? WHERE ") + party.column
                            + QStringLiteral(" = ?");
        QString failure;
        if (!context.exec(sql, {newIdent, oldIdent}, &failure)) {
            if (error)
                *error = party.table + QStringLiteral(": ") + failure;
            return false;
        }
    }
    return true;
}

// Rows are found by the name their party column holds at this moment. After a rename from A to B,
// ident must therefore be B, since A would match nothing.
bool setVersion(const QList<PartyColumn> &columns, const QString &versionIdent,
                const QString &ident, const DbContext &context, QString *error)
{
    // A document that got its version at the first change keeps it at the second, because only
    // rows without one are updated. The brackets around the OR matter: without them, rows of other
    // parties with an empty version would be updated too.
    for (const PartyColumn &party : columns) {
        if (party.versionColumn.isEmpty())
            continue;
        // An empty text in a version column counts as no version.
        const QString sql = QStringLiteral("UPDATE ") + party.table + QStringLiteral(" SET ")
                            + party.versionColumn + QStringLiteral(" = ? WHERE ")
                            + party.column + QStringLiteral(" = ? AND (")
                            + party.versionColumn + QStringLiteral(" IS NULL OR ")
                            + party.versionColumn + QStringLiteral(" = '')");
        QString failure;
        if (!context.exec(sql, {versionIdent, ident}, &failure)) {
            if (error)
                *error = party.table + QStringLiteral(": ") + failure;
            return false;
        }
    }
    return true;
}

HideResult hideAsVersion(const QString &partyTable, const QString &loadedIdent,
                         const QString &versionIdent, const DbContext &context, bool *deleted,
                         QString *error)
{
    *deleted = false;
    if (partyTable != QLatin1String("KONTRAHENCI") && partyTable != QLatin1String("SPRZEDAWCY")) {
        *error = QStringLiteral("Not a party table: ") + partyTable;
        return HideResult::Failed;
    }
    QSqlQuery query;
    if (!context.exec(query,
                      QStringLiteral("SELECT USUNIETY FROM ") + partyTable
                              + QStringLiteral(" WHERE IDENT = ?"),
                      {loadedIdent}, error))
        return HideResult::Failed;
    // Nothing has been written yet at this point, and *deleted is still false.
    if (!query.next())
        return HideResult::Missing;
    *deleted = query.value(0).toInt() != 0;
    // Ends the SELECT before the same row is updated.
    query.finish();
    // The row is renamed rather than copied, so loadedIdent becomes free in this table for a new
    // current row.
    if (!context.exec(QStringLiteral("UPDATE ") + partyTable
                              + QStringLiteral(" SET IDENT = ?, WIDOCZNY = 0 WHERE IDENT = ?"),
                      {versionIdent, loadedIdent}, error))
        return HideResult::Failed;
    return HideResult::Hidden;
}

} // namespace PartyVersions
