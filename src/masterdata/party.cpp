/*
 * Loads, saves, searches and removes the rows purchasers and sellers have in common; a PartyKind
 * supplies the table, messages and document columns, and virtual methods supply each kind's own
 * columns. A save goes from save() through storeChecked() and store() to insert() when no
 * identifier was loaded, otherwise to update(), whose RecordUpdate hooks lock and read the stored
 * row and then write it in place or as a new version. m_loadedIdent addresses the stored row and
 * m_ident is the identifier to write, so the two differ in a rename. m_read, set by save(), is the
 * base of the merge.
 */
#include "party.h"

#include "liststatements.h"
#include "recordremoval.h"
#include "recordupdate.h"
#include "rowmerge.h"
#include "rowvalues.h"

#include <database/connectionfailures.h>
#include <database/listquery.h>
#include <database/statementcolumns.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/textconversions.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>
#include <stdexcept>

using ListStatements::containing;
using ListStatements::textParameter;

namespace {

enum Message { DeleteFailed = 40, IdentifierEmpty = 44, SaveFailed = 71 };

// rowValues() leaves this column out and each write adds it itself: post() writes 0, update()
// takes the flag as read, and writeVersioned() takes the one hideAsVersion() hands back.
const QString deletedFlag = QStringLiteral("USUNIETY");

// A write's failure as the driver's text says it.
QSqlError writeError(const QString &text)
{
    // isWriteConflict() and isConnectionLost() judge a QSqlError, while the write paths here pass
    // a failure on as text only.
    return QSqlError(QString(), text, QSqlError::StatementError);
}

} // namespace

// The kind is kept by address, so the PartyKind must outlive the record. An empty `loadedIdent`
// makes a later save an insert; a filled one makes it an update of that row.
Party::Party(const PartyKind &kind, const QString &ident, const QString &nip,
             const Address &address, const IdentityCard &identityCard,
             const QString &personName, const QString &company, const QString &phone,
             const QString &fax, const QString &email, const QString &regon, const QString &www,
             const QString &pesel, const QString &note, const QString &loadedIdent)
    : m_address(address), m_identityCard(identityCard), m_ident(ident),
      m_loadedIdent(loadedIdent), m_nip(nip), m_personName(personName), m_company(company),
      m_phone(phone), m_fax(fax), m_email(email), m_regon(regon), m_www(www), m_pesel(pesel),
      m_note(note), m_kind(&kind)
{
}

void Party::logPartyFailure(const PartyKind &kind, const char *operation, const QString &text)
{
    getLogging().error(kind.source + kind.className + QLatin1String("::")
                       + QLatin1String(operation) + QLatin1Char(' ') + text);
}

void Party::logPartyFailure(const char *operation, const QString &text) const
{
    logPartyFailure(*m_kind, operation, text);
}

// False covers an empty identifier, a missing row and a failed look-up alike. The failure is
// logged in any case; `report` only decides whether the user is told as well.
bool Party::exists(const PartyKind &kind, const QString &ident, bool report,
                   const DbContext &context)
{
    if (ident.isEmpty())
        return false;
    QSqlQuery query;
    QString error;
    const bool read = context.exec(query,
                                   QStringLiteral("SELECT IDENT FROM ") + kind.table
                                           + QStringLiteral(" WHERE IDENT = ?"),
                                   {ident}, &error);
    const bool found = read && query.next();
    if (!read) {
        // A failed look-up is told as what it is, never as a party not found.
        logPartyFailure(kind, "exists", error);
        if (report)
            tellFailedRead(context.failure(query), kind.loadFailed);
        return false;
    }
    if (!found && report)
        showMessage(kind.notFound);
    return found;
}

// Each party becomes one COUNT(*) subquery in a single SELECT from RDB$DATABASE, the Firebird
// system table that holds one row, so column i of the answer belongs to parties[i]. Two parties
// give two subqueries and two bound identifiers, in the same order.
QList<bool> Party::existing(const QList<std::pair<const PartyKind *, QString>> &parties,
                            const DbContext &context, QSqlError *failure)
{
    QList<bool> found(parties.size(), false);
    QStringList lookups;
    QVariantList values;
    for (const auto &party : parties) {
        // Table names come from the kinds only.
        lookups.append(QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE IDENT = ?)")
                           .arg(party.first->table));
        values.append(party.second);
    }
    // With no parties the select list would be empty, which is not valid SQL, and the failure
    // branch below could not call parties.first().
    if (parties.isEmpty())
        return found;
    QSqlQuery query;
    QString error;
    if (!context.exec(query,
                      QStringLiteral("SELECT %1 FROM RDB$DATABASE")
                          .arg(lookups.join(QLatin1Char(','))),
                      values, &error)
        || !query.next()) {
        if (error.isEmpty())
            error = QStringLiteral("no row");
        logPartyFailure(*parties.first().first, "exists", error);
        if (failure) {
            *failure = context.failure(query);
            // A query that merely returns no row need not leave a driver error. One is made up
            // here, so a caller can rely on failure->isValid() to tell a failed look-up from
            // parties that do not exist.
            if (!failure->isValid())
                *failure = QSqlError(QStringLiteral("The look-up read no row"), error,
                                     QSqlError::StatementError);
        }
        return found;
    }
    // The test for an empty identifier keeps this in step with exists(), which refuses one without
    // asking the database.
    for (int i = 0; i < parties.size(); ++i)
        found[i] = !parties.at(i).second.isEmpty() && query.value(i).toInt() > 0;
    return found;
}

// Each path that returns false calls clear() first, also when readRow() threw after filling some
// of the fields, so the half-read values do not stay behind as if they were a loaded party.
bool Party::loadRow(const QString &ident, bool report, const DbContext &context)
{
    if (ident.isEmpty()) {
        clear();
        return false;
    }
    try {
        // One statement finds and reads the row; its columns are described
        // once per connection, not on every load (the driver reads the
        // catalogue for each numeric column it describes).
        const QString sql =
                QStringLiteral("SELECT * FROM ") + m_kind->table + QStringLiteral(" WHERE IDENT = ?");
        QSqlQuery query;
        QString error;
        // A statement that fails (a connection lost) is told as the failure
        // it is, never as a missing row.
        if (!context.exec(query, sql, {ident}, &error))
            throw ReadFailure(context.failure(query));
        if (!query.next()) {
            if (query.lastError().isValid())
                throw ReadFailure(query.lastError());
            if (report)
                showMessage(m_kind->notFound);
            clear();
            return false;
        }
        QSqlRecord row = statementColumns(context.database(), sql, query);
        takeCurrentRow(row, query);
        readRow(row, context);
        return true;
    } catch (const ReadFailure &failure) {
        logPartyFailure("load", failure.error().text());
        if (report)
            tellFailedRead(failure.error(), m_kind->loadFailed);
        clear();
        return false;
    } catch (const std::exception &failure) {
        // Failures that carry no QSqlError end here, such as a column readRow() could not read.
        // There is nothing to classify, so the kind's general message is shown, whatever `report`
        // says.
        showMessage(m_kind->loadFailed);
        logPartyFailure("load", QString::fromStdString(failure.what()));
        clear();
        return false;
    }
}

// Fills the common fields and passes the same row to readColumns() for the kind's own.
// m_loadedIdent is not touched here. loadRow() and readStored() both come through this method, so
// a conversion changed here changes both sides of the merge together.
void Party::readRow(const QSqlRecord &row, const DbContext &context)
{
    using namespace RowReader;
    m_address.load(row, m_kind->fullAddress);
    m_identityCard.load(row);
    m_ident = text(row, QStringLiteral("IDENT"));
    m_nip = text(row, QStringLiteral("NIP"));
    m_personName = text(row, QStringLiteral("NAZWISKO"));
    // Trimmed for a load and for readStored() alike, so whatever trimText strips from the stored
    // name is not taken for another desk's change.
    m_company = trimText(text(row, QStringLiteral("FIRMA")));
    m_phone = text(row, QStringLiteral("TELEFON"));
    m_fax = text(row, QStringLiteral("FAKS"));
    m_email = text(row, QStringLiteral("EMAIL"));
    m_regon = text(row, QStringLiteral("REGON"));
    m_www = text(row, QStringLiteral("WWW"));
    m_note = text(row, QStringLiteral("NOTATKA"));
    m_visible = flag(row, QStringLiteral("WIDOCZNY"));
    // A row without the column reads as not removed, and flag() is not asked for a column that is
    // missing.
    m_deleted = row.contains(deletedFlag) && flag(row, deletedFlag);
    readColumns(row, context);
}

bool Party::save(int mode, const Party &read, const DbContext &context)
{
    if (m_ident.isEmpty()) {
        showMessage(IdentifierEmpty);
        return false;
    }
    // Only the stored row of the loaded identifier, as read, may stand for
    // what the user saw; anything else leaves no row as read, and the update
    // then writes nothing.
    m_read.clear();
    // Kinds are compared by address, so both records must point at the same PartyKind object. A
    // new party has no loaded identifier: m_read stays empty, and the insert does not use it.
    if (!m_loadedIdent.isEmpty() && read.m_kind == m_kind && read.m_ident == m_loadedIdent) {
        try {
            // values() drops the column names, so the list has meaning only in the column order of
            // editedRow(), with the deleted flag last.
            m_read = read.editedRow().values();
        } catch (const std::exception &failure) {
            logPartyFailure("save", QString::fromStdString(failure.what()));
        }
    }
    return storeChecked(mode, context);
}

QString Party::whose() const
{
    return whoseOf(*m_kind);
}

QString Party::whoseOf(const PartyKind &kind)
{
    // The table name decides: any table other than SPRZEDAWCY is worded as the purchasers'.
    return kind.table == QLatin1String("SPRZEDAWCY") ? QStringLiteral("sprzedawcy")
                                                     : QStringLiteral("nabywcy");
}

// The conflict and the lost connection are recognised from the text alone; whatever neither test
// knows falls through to SaveFailed.
void Party::failWrite(const char *operation, const QString &error)
{
    logPartyFailure(operation, error);
    const QSqlError failure = writeError(error);
    if (isWriteConflict(failure))
        showMessageText(MessageType::Warning,
                        RowMerge::changedElsewhereText(whose(), m_ident, {}));
    else if (isConnectionLost(failure))
        tellLostConnection();
    else
        showMessage(SaveFailed);
}

bool Party::storeChecked(int mode, const DbContext &context)
{
    // save() ends in this call, so an override that returns false without calling store() stops
    // the save before anything is written. It then has to tell the user itself, as save() shows
    // nothing more.
    return store(mode, context);
}

bool Party::store(int mode, const DbContext &context)
{
    // The loaded identifier decides, not whether m_ident is stored: a party loaded as ABC and
    // renamed to XYZ updates row ABC, while one without a loaded identifier is inserted.
    return m_loadedIdent.isEmpty() ? insert(context) : update(mode, context);
}

bool Party::insert(const DbContext &context)
{
    // Asked here because post() has no message for a taken identifier: it tells a failure only as
    // a conflict, a lost connection or SaveFailed.
    if (exists(*m_kind, m_ident, false, context)) {
        showMessage(m_kind->identifierTaken);
        return false;
    }
    return post(context);
}

// The read hook of update(). Missing means that the statement ran and found no row, and it leaves
// *error alone; Failed comes with the driver's or the exception's text in *error.
RowMerge::Stored Party::readStored(const DbContext &context, RowValues *stored, QString *error)
{
    // Fetching the row locks it until the write ends: a desk that changed it
    // after this transaction began makes the read fail as a conflict, and the
    // save then starts again, so nothing is written from an older copy. The
    // row is read as a load reads it, so the merge compares like with like. A
    // document save takes the same lock, so a document and a change of its
    // party never pass each other unseen.
    const QString sql = QStringLiteral("SELECT * FROM ") + m_kind->table
                        + QStringLiteral(" WHERE IDENT = ? WITH LOCK");
    QSqlQuery query;
    if (!context.exec(query, sql, {m_loadedIdent}, error))
        return RowMerge::Stored::Failed;
    if (!query.next()) {
        if (query.lastError().isValid()) {
            *error = query.lastError().text();
            return RowMerge::Stored::Failed;
        }
        return RowMerge::Stored::Missing;
    }
    try {
        QSqlRecord row = statementColumns(context.database(), sql, query);
        takeCurrentRow(row, query);
        // The stored values go into a blank record of the same kind, so the edited fields of this
        // record stay as they are. The unique_ptr takes the ownership blank() hands over and frees
        // the record even when readRow() throws.
        std::unique_ptr<Party> current(blank());
        current->readRow(row, context);
        *stored = current->editedRow();
    } catch (const std::exception &failure) {
        *error = QString::fromStdString(failure.what());
        return RowMerge::Stored::Failed;
    }
    return RowMerge::Stored::Found;
}

// Describes the save to a RecordUpdate and lets it run the hooks. The lambdas capture `this` and
// so work on the record's current members; that holds because `update` is local and its save()
// runs before this method returns.
bool Party::update(int mode, const DbContext &context)
{
    // Only a changed identifier can meet another party's row. Without the comparison an ordinary
    // save would find the record's own row and be refused.
    if (m_ident != m_loadedIdent && exists(*m_kind, m_ident, false, context)) {
        showMessage(m_kind->identifierTaken);
        return false;
    }
    RecordUpdate update;
    update.table = m_kind->table;
    update.keyColumn = QStringLiteral("IDENT");
    update.key = m_loadedIdent;
    update.whose = whose();
    update.missingMessage = m_kind->notFound;
    update.failedMessage = SaveFailed;
    update.log = [this](const QString &text) { logPartyFailure("update", text); };
    // m_missingNamed is read when the callback runs, not when it is set up, so it holds what
    // lockNamed() found in the write hook. The leading :: names the free function of namedrows.h.
    update.failed = [this](const QString &error) {
        ::tellFailedWrite(m_missingNamed, error, SaveFailed);
    };
    update.hooks.deletedFlag = deletedFlag;
    update.hooks.read = [this](const DbContext &joined, RowValues *stored, QString *error) {
        return readStored(joined, stored, error);
    };
    // Where documents name the party and a printed field changed, the stored
    // row stays as their version.
    update.hooks.write = [this, mode](const DbContext &joined, const RowMerge::Result &merge,
                                      QString *error) {
        // Locks come before either way of writing. They follow merge.changed even where the whole
        // of merge.merged is inserted, since a reference that stays as stored is not newly named.
        if (!lockNamed(merge.changed, joined, error))
            return false;
        // A version is made only in mode 1 and only for a party that documents name. Mode 2 skips
        // the look-up through the && and writes in place, as does mode 1 for an unused party. The
        // look-up uses `joined`, the same context as the write.
        return mode == 1 && isUsed(*m_kind, m_loadedIdent, joined)
                       ? writeVersioned(merge.merged, joined, error)
                       : writeInPlace(merge.changed, joined, error);
    };
    // The editor builds the record from its fields: the flag is the one read.
    RowValues edited = rowValues();
    // editedRow() sets the flag after all columns of rowValues(), so it is the last value read; an
    // empty m_read counts as not flagged. A column added after the flag in editedRow() would break
    // this line.
    edited.setFlag(deletedFlag, !m_read.isEmpty() && m_read.last().toInt() != 0);
    // RecordUpdate works on a copy, and m_read takes it over only once the save has succeeded.
    QVariantList read = m_read;
    if (!update.save(context, &read, edited))
        return false;
    m_read = read;
    // In a caller's transaction the write is not final until the caller commits, so the list is
    // not reopened here. post() keeps the same rule.
    if (!context.callerTransaction())
        MasterLists::reopen(m_kind->list, m_ident);
    return true;
}

bool Party::lockNamed(const RowValues &written, const DbContext &context, QString *error)
{
    // Cleared first, so that a row found gone by an earlier write is not blamed for a failure of
    // this one: tellFailedWrite() goes by whether the table is set.
    m_missingNamed = NamedRow();
    return lockNamedRows(context, namedByChange(namedRows(), written), &m_missingNamed, error);
}

bool Party::writeInPlace(const RowValues &changed, const DbContext &context, QString *error)
{
    // The new column values come first and the key of the WHERE last. The key is the loaded
    // identifier, which the row still bears: renaming ABC to XYZ, with no other change, binds XYZ
    // and then ABC.
    QVariantList values = changed.values();
    values.append(m_loadedIdent);
    int rows = 0;
    if (!context.exec(changed.updateSql(m_kind->table, QStringLiteral("IDENT")), values, error,
                      &rows))
        return false;
    // An UPDATE that matches no row is no SQL error, so the row count is the only sign that the
    // row has gone.
    if (rows != 1) {
        *error = QStringLiteral("the %1 row is gone").arg(m_kind->noun);
        return false;
    }
    // A changed identifier of a party no document uses: the records that
    // name it change with the row.
    return m_ident == m_loadedIdent
           || m_kind->carryLinks(m_ident, m_loadedIdent, context, error);
}

// The order of these calls is the order of values(), and so of m_read and of the values bound to
// an insert. The values are matched by position, so a reading and a write must both build the row
// through here.
RowValues Party::rowValues() const
{
    RowValues row;
    m_address.post(row, m_kind->fullAddress);
    m_identityCard.post(row);
    row.setText(QStringLiteral("IDENT"), m_ident);
    row.setText(QStringLiteral("NIP"), m_nip);
    row.setText(QStringLiteral("NAZWISKO"), m_personName);
    row.setText(QStringLiteral("FIRMA"), m_company);
    row.setText(QStringLiteral("TELEFON"), m_phone);
    row.setText(QStringLiteral("FAKS"), m_fax);
    row.setText(QStringLiteral("EMAIL"), m_email);
    row.setText(QStringLiteral("REGON"), m_regon);
    row.setText(QStringLiteral("WWW"), m_www);
    row.setText(QStringLiteral("NOTATKA"), m_note);
    row.setFlag(QStringLiteral("WIDOCZNY"), m_visible);
    writeColumns(row);
    return row;
}

RowValues Party::editedRow() const
{
    RowValues row = rowValues();
    row.setFlag(deletedFlag, m_deleted);
    return row;
}

bool Party::post(const DbContext &context)
{
    QString error;
    try {
        RowValues row = rowValues();
        row.set(QStringLiteral("USUNIETY"), 0);
        // Thrown so that a refused statement and an exception from writeColumns() end in the same
        // failWrite() call.
        if (!context.exec(row.insertSql(m_kind->table), row.values(), &error))
            throw std::runtime_error(error.toStdString());
    } catch (const std::exception &failure) {
        failWrite("post", QString::fromStdString(failure.what()));
        return false;
    }
    if (!context.callerTransaction())
        MasterLists::reopen(m_kind->list, m_ident);
    return true;
}

bool Party::isUsed(const PartyKind &kind, const QString &ident, const DbContext &context)
{
    QString error;
    const bool used = PartyVersions::isNamed(kind.documents(true), ident, context, &error);
    // A failed look-up shows in the text, not in the result, which is why the text is tested here.
    if (!error.isEmpty())
        logPartyFailure(kind, "isUsed", error);
    return used;
}

// For a used party ABC whose address changed, a free identifier is found for the version, row ABC
// is hidden under it, and a new row ABC is inserted with the merged data. Hiding has to come
// before the insert, since until then the old row still holds the identifier. The steps share one
// context, and each runs only if the one before it succeeded.
bool Party::writeVersioned(const RowValues &merged, const DbContext &context, QString *error)
{
    const QString versionIdent = PartyVersions::freeVersionIdentifier(
            m_kind->table, m_kind->documents(true), m_loadedIdent, context, error);
    if (versionIdent.isEmpty())
        return false;
    // The stored row keeps the data it holds now (another desk's change
    // included) as the hidden version row; the merged data take its place.
    bool deleted = false;
    const auto result = PartyVersions::hideAsVersion(m_kind->table, m_loadedIdent, versionIdent,
                                                     context, &deleted, error);
    if (result != PartyVersions::HideResult::Hidden) {
        if (result == PartyVersions::HideResult::Missing)
            *error = QStringLiteral("the %1 row is gone").arg(m_kind->noun);
        return false;
    }
    RowValues row;
    const QStringList columns = merged.columns();
    const QVariantList values = merged.values();
    for (int i = 0; i < columns.size(); ++i) {
        // The merged flag is skipped and set below from what hideAsVersion() handed back, so the
        // new row is flagged just as the row it replaces was.
        if (columns.at(i) != deletedFlag)
            row.set(columns.at(i), values.at(i));
    }
    row.set(deletedFlag, deleted ? 1 : 0);
    // The insert comes first: updateReferences() points documents and links at m_ident, which
    // after a rename names no row until then.
    return context.exec(row.insertSql(m_kind->table), row.values(), error)
           && updateReferences(versionIdent, context, error);
}

bool Party::updateReferences(const QString &versionIdent, const DbContext &context,
                             QString *error)
{
    // A rename from ABC to XYZ first moves the documents, the tax book included, and the linked
    // records to XYZ. It has to precede setVersion() below, which is given the new identifier and
    // would not meet documents still naming ABC. The || chain stops at the first step that fails.
    if (m_ident != m_loadedIdent
        && (!PartyVersions::rename(m_kind->documents(true), m_ident, m_loadedIdent, context,
                                   error)
            || !m_kind->carryLinks(m_ident, m_loadedIdent, context, error)))
        return false;
    return versionIdent == m_ident
           || PartyVersions::setVersion(m_kind->documents(false), versionIdent, m_ident, context,
                                        error);
}

bool Party::locate(const PartyKind &kind, const QString &ident, bool partial, bool report)
{
    switch (MasterLists::locate(kind.list, ident, partial)) {
    case MasterLists::LocateResult::Found:
        return true;
    case MasterLists::LocateResult::NotFound:
        if (report)
            showMessage(kind.notFound);
        return false;
    case MasterLists::LocateResult::Failed:
        break;
    }
    // A list that is not open is told even without `report`. The user sees the same message as for
    // a missing party; the log line tells the two apart.
    showMessage(kind.notFound);
    logPartyFailure(kind, "L_locate", QStringLiteral("the %1 list is not open").arg(kind.noun));
    return false;
}

bool Party::remove(const PartyKind &kind, ListQuery *dataset, const DbContext &context)
{
    const int row = dataset ? dataset->currentRow() : -1;
    const RowValues chosen = row >= 0 ? RowValues::of(dataset->record(row)) : RowValues();
    // A null dataset and a list without a current row both give row -1 and an empty RowValues, so
    // this one test stops them too. Past it `dataset` is not null, which the calls below rely on.
    if (chosen.value(QStringLiteral("IDENT")).toString().isEmpty()) {
        showMessage(DeleteFailed);
        logPartyFailure(kind, "remove", QStringLiteral("no %1 is chosen").arg(kind.noun));
        return false;
    }
    const Removal removal = removeChosen(kind, chosen, context);
    if (removal == Removal::Failed)
        return false;
    dataset->refresh();
    // Keeps the selection near the removed row: with rows 0 to 4 and row 4 deleted, four rows are
    // left and qMin(4, 3) selects row 3. An emptied list gives -1, no row.
    dataset->setCurrentRow(qMin(row, dataset->rowCount() - 1));
    // True only for a row really deleted; a flagged party refreshes the list too but returns
    // false.
    return removal == Removal::Deleted;
}

Party::Removal Party::removeChosen(const PartyKind &kind, const RowValues &chosen,
                                   const DbContext &context)
{
    const QString ident = chosen.value(QStringLiteral("IDENT")).toString();
    RecordRemoval removal(kind.table, QStringLiteral("IDENT"), ident, chosen, whoseOf(kind));
    removal.deletedFlag = deletedFlag;
    removal.missingMessage = kind.notFound;
    // Documents that name the party, looked for with its row locked: a document
    // another desk saves now has locked it too, and is seen here once committed.
    // They go on naming it: it is only flagged and leaves the pickers.
    removal.check = [&kind, ident](const DbContext &joined, QString *error) {
        const bool used = PartyVersions::isNamed(kind.documents(true), ident, joined, error);
        // Tested before `used`, because a look-up that failed must not pass for a party no
        // document names: the verdict would then be Delete.
        if (!error->isEmpty())
            return RecordRemoval::Verdict::Failed;
        return used ? RecordRemoval::Verdict::Flag : RecordRemoval::Verdict::Delete;
    };
    removal.tellFlagged = [&kind] { showMessage(kind.usedByDocuments); };
    if (!kind.linksDelete.isEmpty()) {
        // The kind's statement must take the identifier as its single parameter. `kind` is
        // captured by reference, which holds because removal.remove() runs within this method.
        removal.alongside = [&kind, ident](const DbContext &joined, QString *error) {
            return joined.exec(kind.linksDelete, {ident}, error);
        };
    }
    removal.log = [&kind](const QString &text) { logPartyFailure(kind, "remove", text); };
    switch (removal.remove(context)) {
    case RecordRemoval::Outcome::Deleted:
        return Removal::Deleted;
    case RecordRemoval::Outcome::Flagged:
        return Removal::Flagged;
    default:
        return Removal::Failed;
    }
}

// A column name cannot be bound as a parameter and becomes part of the SQL text, so only names
// found in the two lists are let through. With FIRMA in `lowered` the term is lower(FIRMA); a name
// in neither list gives lower(IDENT).
QString Party::sortTerm(const QString &column, const QStringList &lowered,
                        const QStringList &plain)
{
    if (column.isEmpty())
        return QStringLiteral("NOTATKA");
    if (lowered.contains(column))
        return QStringLiteral("lower(") + column + QLatin1Char(')');
    if (plain.contains(column))
        return column;
    return QStringLiteral("lower(IDENT)");
}

QString Party::searchCondition(const QString &table, const QString &nipTerm,
                               const QString &phoneTerm, const QString &text,
                               QVariantList &values)
{
    QString condition = QStringLiteral(" WHERE WIDOCZNY = 1");
    // No placeholder has been written yet, so `values` is rightly left as it came.
    if (text.isEmpty())
        return condition;
    const QString pattern = containing(text);
    // Closes the UPPER( that `upper` opens: for a table T the pieces join to UPPER(T.IDENT) LIKE
    // UPPER(p) OR, with p from textParameter(). As `like` and this piece both end in OR, the last
    // term, the telephone, is written out without them.
    const QString upperLike = QStringLiteral(") LIKE UPPER(") + textParameter()
                              + QStringLiteral(") OR ");
    const QString like = QStringLiteral(" LIKE ") + textParameter() + QStringLiteral(" OR ");
    const QString upper = QStringLiteral("UPPER(") + table + QLatin1Char('.');
    // A NIP matches as typed and in both dashed spellings (NNN-NNN-NN-NN and
    // NNN-NN-NN-NNN), so ten digits find every way it was stored.
    condition += QStringLiteral(" AND (") + upper + QStringLiteral("IDENT") + upperLike + upper
                 + QStringLiteral("FIRMA") + upperLike + upper + QStringLiteral("NAZWISKO")
                 + upperLike + nipTerm + like + nipTerm + like + nipTerm + like + upper
                 + QStringLiteral("MIEJSCOWOSC") + upperLike + upper + QStringLiteral("ULICA")
                 + upperLike + phoneTerm + QStringLiteral(" LIKE ") + textParameter()
                 + QStringLiteral(") ");
    // Nine values for nine placeholders, in the order of the text: identifier, company, name, the
    // NIP in its two dashed spellings and as typed, town, street, telephone. A term added to the
    // condition needs its value at the same place here.
    values << pattern << pattern << pattern << containing(formatNip(text, 0))
           << containing(formatNip(text, 1)) << pattern << pattern << pattern << pattern;
    return condition;
}

void Party::copyPartyFields(const Party &other, const DbContext &context)
{
    const QString base = other.m_ident;
    QString ident = base;
    // Each try is built from `base`, not from the try before. With ABC and ABC_1 stored, ABC is
    // found, then ABC_1, and ABC_2 is free and ends the loop; it never becomes ABC_1_2. An empty
    // base ends the loop at once and stays empty, which save() refuses.
    for (int n = 1; exists(*m_kind, ident, false, context); ++n)
        ident = base + QLatin1Char('_') + QString::number(n);
    // m_loadedIdent, m_visible and m_deleted are not taken over from the other party; a copy made
    // in a fresh record is therefore saved as a new row.
    m_ident = ident;
    m_nip = other.m_nip;
    m_personName = other.m_personName;
    m_company = other.m_company;
    m_address = other.m_address;
    m_identityCard = other.m_identityCard;
    m_phone = other.m_phone;
    m_fax = other.m_fax;
    m_email = other.m_email;
    m_regon = other.m_regon;
    m_www = other.m_www;
    m_pesel = other.m_pesel;
    m_note = other.m_note;
}

PartyTexts::Fields Party::textFields() const
{
    PartyTexts::Fields fields;
    // The address and the identity card are passed as pointers into this record, so the returned
    // Fields must not outlive it.
    fields.address = &m_address;
    fields.identityCard = &m_identityCard;
    fields.nip = m_nip;
    fields.regon = m_regon;
    fields.pesel = m_pesel;
    fields.phone = m_phone;
    fields.fax = m_fax;
    fields.email = m_email;
    fields.www = m_www;
    return fields;
}

QString Party::getForeignDetailsText(int mode) const
{
    return PartyTexts::foreignDetailsText(textFields(), mode);
}

QString Party::getNameAndAddress() const
{
    return m_company + QStringLiteral(", ") + m_address.getText(false);
}

// The envelope takes the address in separate parts, unlike getNameAndAddress(), which joins it
// into one text.
void Party::fillEnvelopePerson(Envelope::Person &person) const
{
    person.company = m_company;
    person.personName = m_personName;
    person.streetLine = m_address.getStreetLine();
    person.postCode = m_address.getPostCode();
    person.town = m_address.getTown(false);
    person.country = m_address.getCountry();
}
