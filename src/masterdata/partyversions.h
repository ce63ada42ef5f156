#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class DbContext;

// The document columns that name a party (purchaser, recipient, seller) and
// the statements that carry a party's change into them. Table and column
// names come only from the lists in code; identifiers are always bound.
namespace PartyVersions {

// The running edition's type (the bills edition when no configuration is
// installed): it decides which document tables exist.
int runningEdition();

// One party column of a table and its version column (empty for none).
struct PartyColumn
{
    QString table;
    QString column;
    QString versionColumn;
};

// The identifier a version row takes: the first 80 characters of the loaded
// identifier followed by a date and time (by default the clock's),
// "ACME" -> "ACME2017-01-31 14:05:09".
QString versionIdentifier(const QString &loadedIdent);
QString versionIdentifier(const QString &loadedIdent, const QDateTime &moment);

// The identifier of the next version row of loadedIdent: versionIdentifier of
// the clock's moment, or of the first later second that neither a row of
// partyTable nor a document names yet, so that a second change within one
// second (at this desk or another) gets a row of its own. Empty when the
// look-up failed; *error then says why.
QString freeVersionIdentifier(const QString &partyTable, const QList<PartyColumn> &documents,
                              const QString &loadedIdent, const DbContext &context,
                              QString *error);

// Whether a row of one of the tables names ident in the party column or in
// the version column. A test that cannot be run counts as a use (so nothing
// named by documents is ever deleted); *error then says why.
bool isNamed(const QList<PartyColumn> &columns, const QString &ident,
             const DbContext &context, QString *error);

// Every party column that holds oldIdent is set to newIdent.
bool rename(const QList<PartyColumn> &columns, const QString &newIdent,
            const QString &oldIdent, const DbContext &context, QString *error);

// The rows that name ident and have no version yet (NULL or an empty text)
// take versionIdent in their version column.
bool setVersion(const QList<PartyColumn> &columns, const QString &versionIdent,
                const QString &ident, const DbContext &context, QString *error);

// What became of a party's stored row when it was turned into a version row.
enum class HideResult { Hidden, Missing, Failed };

// The stored row of loadedIdent in the party table (KONTRAHENCI or
// SPRZEDAWCY) keeps its data as the hidden version row versionIdent.
// *deleted tells whether that row was flagged USUNIETY. Missing: the row was
// removed meanwhile and nothing was written.
HideResult hideAsVersion(const QString &partyTable, const QString &loadedIdent,
                         const QString &versionIdent, const DbContext &context, bool *deleted,
                         QString *error);

} // namespace PartyVersions
