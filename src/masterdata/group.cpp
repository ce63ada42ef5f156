/*
 * Stores purchaser and goods groups with one set of statements, in which the table and column
 * names come from GroupSettings. A Group holds the identifier and description to be written and,
 * apart from them, the identifier its row is stored under; save() inserts when the latter is empty
 * and updates that row otherwise. Links name a group by its identifier, so a rename or a removal
 * changes the link table together with the group's row. renameMember() leaves the transaction and
 * the error report to its caller. The free functions at the end turn a kind number into settings
 * and pass the work on.
 */
#include "group.h"

#include "choicelist.h"
#include "listfill.h"
#include "namedrows.h"
#include "recordremoval.h"
#include "recordupdate.h"
#include "rowmerge.h"
#include "writescope.h"

#include <database/connectionfailures.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/questions.h>
#include <frame/startuperrorstate.h>
#include <frame/textconversions.h>

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString source = QStringLiteral("CommonCode\\classDb\\ClassGroup ");

// Numbers given to showMessage(), directly or through the helpers that report a failed write.
enum Message {
    DeleteFailed = 40,
    IdentifierEmpty = 44,
    GroupNotFound = 64,
    LoadFailed = 65,
    IdentifierTaken = 66,
    SaveFailed = 71,
};

const unsigned removeQuestion = 9;

// The blank after the operation is added here, the one before it is the last character of
// `source`.
void logFailure(const char *operation, const QString &text)
{
    getLogging().error(source + QLatin1String(operation) + QLatin1Char(' ') + text);
}

} // namespace

// Null settings mean purchaser groups, so the other methods use m_settings without a check. The
// pointer is kept and not owned; the objects from getGroupSettings() live long enough for that.
Group::Group(const GroupSettings *settings, const QString &ident, const QString &description,
             const QString &storedIdent, const DbContext &context)
    : m_settings(settings ? settings : getGroupSettings(PurchaserGroups)), m_ident(ident),
      m_description(description), m_storedIdent(storedIdent), m_context(context)
{
}

bool Group::exists(const QString &ident, bool showMissing, const GroupSettings &settings,
                   const DbContext &context)
{
    // Returning here skips the message too, so choosing "all" in a combo box does not report a
    // missing group even with showMissing set.
    if (GroupSettings::isAllLabel(ident))
        return false;
    bool found = false;
    if (!ident.isEmpty()) {
        QString error;
        found = context.hasRow(QStringLiteral("SELECT IDENT FROM ") + settings.groupsTable()
                                   + QStringLiteral(" WHERE IDENT = ?"),
                               {ident}, &error);
        // A query that fails leaves `found` false: to the caller it looks like a missing group,
        // and only the log tells the two apart.
        if (!error.isEmpty())
            logFailure("Group::exists", error);
    }
    if (!found && showMissing)
        showMessage(GroupNotFound);
    return found;
}

// Fills identifier and description from the stored row and leaves the stored identifier alone.
// Each failure clears all three, so a save() after a failed load stops at the empty identifier
// instead of writing old values.
bool Group::load(const QString &ident, bool showMissing)
{
    if (!exists(ident, showMissing, *m_settings, m_context)) {
        clear();
        return false;
    }
    // The row is read in a second query and can disappear after exists() saw it. An empty result
    // with no error text is therefore logged as a group that is gone.
    QSqlQuery query;
    QString error;
    if (!m_context.exec(query, QStringLiteral("SELECT IDENT, OPIS FROM ")
                                   + m_settings->groupsTable()
                                   + QStringLiteral(" WHERE IDENT = ?"),
                        {ident}, &error)
        || !query.next()) {
        logFailure("Group::load", error.isEmpty() ? QStringLiteral("the group is gone") : error);
        showMessage(LoadFailed);
        clear();
        return false;
    }
    m_ident = query.value(0).toString();
    m_description = query.value(1).toString();
    return true;
}

// The stored identifier decides the way: empty means a new row, anything else names the row to
// change. Only the constructor sets it and only clear() empties it. `read` matters for an update
// alone.
bool Group::save(const GroupI &read)
{
    if (m_ident.isEmpty()) {
        showMessage(IdentifierEmpty);
        return false;
    }
    return m_storedIdent.isEmpty() ? insert() : update(read);
}

bool Group::insert()
{
    // An "all" label is taken by every kind's combo boxes.
    if (GroupSettings::isAllLabel(m_ident) || exists(m_ident, false, *m_settings, m_context)) {
        showMessage(IdentifierTaken);
        return false;
    }
    QString error;
    if (!m_context.exec(QStringLiteral("INSERT INTO ") + m_settings->groupsTable()
                            + QStringLiteral(" (IDENT, OPIS) VALUES (?, ?)"),
                        {m_ident, m_description}, &error)) {
        logFailure("Group::post", error);
        showMessage(SaveFailed);
        return false;
    }
    return true;
}

// Writes to the row stored under m_storedIdent, which may differ from the new identifier. With "A"
// stored and "B" typed, row A gets the identifier B and the links naming A are changed to B.
bool Group::update(const GroupI &read)
{
    const bool renamed = m_ident != m_storedIdent;
    // The check is made for a rename only, because an unchanged identifier would find the group's
    // own row and be refused as taken.
    if (renamed
        && (GroupSettings::isAllLabel(m_ident)
            || exists(m_ident, false, *m_settings, m_context))) {
        showMessage(IdentifierTaken);
        return false;
    }
    RowValues row;
    row.setText(QStringLiteral("IDENT"), m_ident);
    row.setText(QStringLiteral("OPIS"), m_description);
    RecordUpdate update;
    update.table = m_settings->groupsTable();
    update.keyColumn = QStringLiteral("IDENT");
    update.key = m_storedIdent;
    update.whose = QStringLiteral("grupy");
    // Removed meanwhile: no other group's row is touched.
    update.missingMessage = GroupNotFound;
    update.failedMessage = SaveFailed;
    // These callbacks run during update.save() below, while this object and the local values still
    // exist.
    update.log = [](const QString &text) { logFailure("Group::post", text); };
    // Renaming a group keeps all its members.
    if (renamed)
        update.alongside = [this](const DbContext &joined, QString *error) {
            return joined.exec(QStringLiteral("UPDATE ") + m_settings->linkTable()
                                       + QStringLiteral(" SET ID_GRUPY = ? WHERE ID_GRUPY = ?"),
                               {m_ident, m_storedIdent}, error);
        };
    // Only the stored group as read may stand for what the user saw.
    QVariantList readRow;
    // The values stand in the order in which the columns were put into `row`, identifier first and
    // description second. For any other group the list stays empty.
    if (read.getIdent() == m_storedIdent)
        readRow = {read.getIdent(), read.getDescription()};
    return update.save(m_context, &readRow, row);
}

// Links the member to this group. The write scope is opened before the rows are locked, and the
// link is written between locking and commit, so both names are known to exist when it is stored.
bool Group::addMember(const QString &member)
{
    // Logged as it stands when a check fails before any database call has put its own text here.
    QString error = QStringLiteral("no group or no member");
    const QString table = m_settings->linkTable();
    const QString column = m_settings->memberColumn();
    // The kind of the groups table tells which table holds the member: TOWARY for goods,
    // KONTRAHENCI for purchasers. The message for a missing member follows the same choice, 68 or
    // 78.
    const bool goods = m_settings->groupsKind() == getGroupSettings(GoodsGroups)->groupsKind();
    // The group and the member the link names are locked with it: a removal of
    // either at another desk either takes the link along or is seen here.
    const QList<NamedRow> named{
            {m_settings->groupsTable(), QStringLiteral("IDENT"), m_ident, GroupNotFound},
            {goods ? QStringLiteral("TOWARY") : QStringLiteral("KONTRAHENCI"),
             QStringLiteral("IDENT"), member, goods ? 68 : 78, goods}};
    NamedRow missing;
    WriteScope scope(m_context);
    const DbContext joined(m_context.database(), true);
    // The order matters, as the first step that fails skips the rest: empty names and an inactive
    // scope stop before any SQL, the locks come before the write, and the commit is last. MATCHING
    // on both columns makes adding a member twice hit the existing link instead of creating a
    // second one.
    if (m_ident.isEmpty() || member.isEmpty() || !scope.isActive()
        || !lockNamedRows(joined, named, &missing, &error)
        || !joined.exec(QStringLiteral("UPDATE OR INSERT INTO ") + table
                                + QStringLiteral(" (ID_GRUPY, ") + column
                                + QStringLiteral(") VALUES (?, ?) MATCHING (ID_GRUPY, ")
                                + column + QStringLiteral(")"),
                        {m_ident, member}, &error)
        || !scope.commit()) {
        scope.rollback();
        logFailure("Group::addMember", error);
        // `missing` is passed along so that a row that was not found can be told apart from a
        // write that failed.
        tellFailedWrite(missing, error, SaveFailed);
        return false;
    }
    return true;
}

// Deletes just the link; the group and the member keep their rows. Both columns are in the
// condition, so the member's links to other groups stay.
bool Group::removeMember(const QString &member)
{
    QString error;
    if (!m_context.exec(QStringLiteral("DELETE FROM ") + m_settings->linkTable()
                            + QStringLiteral(" WHERE ") + m_settings->memberColumn()
                            + QStringLiteral(" = ? AND ID_GRUPY = ?"),
                        {member, m_ident}, &error)) {
        logFailure("Group::removeMember", error);
        showMessage(DeleteFailed);
        return false;
    }
    return true;
}

bool Group::remove(const GroupSettings *settings, const QString &ident,
                   const DbContext &context)
{
    if (!settings)
        settings = getGroupSettings(PurchaserGroups);
    // The question comes first, so nothing is looked up or deleted before the user has agreed.
    if (!askQuestion(removeQuestion))
        return false;
    if (ident.isEmpty() || GroupSettings::isAllLabel(ident))
        return false;
    RowValues chosen;
    chosen.set(QStringLiteral("IDENT"), ident);
    RecordRemoval removal(settings->groupsTable(), QStringLiteral("IDENT"), ident, chosen,
                          QStringLiteral("grupy"));
    // The lambda holds `ident` by reference, which is valid because removal.remove() is called
    // before this function returns.
    removal.missingMessage = GroupNotFound;
    // Every member link goes with the group; a member added at another desk
    // locks the group's row too, so its link is either seen here or refused there.
    removal.alongside = [settings, &ident](const DbContext &joined, QString *error) {
        return joined.exec(QStringLiteral("DELETE FROM ") + settings->linkTable()
                                   + QStringLiteral(" WHERE ID_GRUPY = ?"),
                           {ident}, error);
    };
    removal.log = [](const QString &text) { logFailure("Group::remove", text); };
    return removal.remove(context) == RecordRemoval::Outcome::Deleted;
}

// Takes two statements, in this order. If oldIdent is in groups G1 and G2 and newIdent in G2 and
// G3, the first deletes newIdent's link to G2 and the second moves both old links, leaving
// newIdent in G1, G2 and G3. The identifiers must differ, since with equal ones the DELETE matches
// every link of the member. After a failure the first statement may already have run, so the
// caller has to roll back.
bool Group::renameMember(const GroupSettings &settings, const QString &newIdent,
                         const QString &oldIdent, const DbContext &context, QString *error)
{
    const QString table = settings.linkTable();
    const QString column = settings.memberColumn();
    const QString stale = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ")
                          + column + QStringLiteral(" = ? AND ID_GRUPY IN (SELECT ID_GRUPY FROM ")
                          + table + QStringLiteral(" WHERE ") + column + QStringLiteral(" = ?)");
    const QString move = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column
                         + QStringLiteral(" = ? WHERE ") + column + QStringLiteral(" = ?");
    QString failure;
    if (context.exec(stale, {newIdent, oldIdent}, &failure)
        && context.exec(move, {newIdent, oldIdent}, &failure))
        return true;
    // The table name is put in front because the caller may be changing several tables; `error`
    // may be null.
    if (error)
        *error = table + QStringLiteral(": ") + failure;
    return false;
}

// Compares what an editor shows; the stored identifier and the kind do not count.
bool Group::equals(const GroupI &other) const
{
    return other.getIdent() == getIdent() && other.getDescription() == getDescription();
}

void Group::clear()
{
    m_ident.clear();
    m_description.clear();
    m_storedIdent.clear();
}

Group *createEmptyGroup(int kind, const DbContext &context)
{
    return new Group(getGroupSettings(kind), QString(), QString(), QString(), context);
}

Group *createGroup(int kind, const QString &ident, const QString &description,
                   const QString &storedIdent, const DbContext &context)
{
    return new Group(getGroupSettings(kind), ident, description, storedIdent, context);
}

bool removeGroup(int kind, const QString &ident, const DbContext &context)
{
    return Group::remove(getGroupSettings(kind), ident, context);
}

void fillGroupComboBox(int kind, IChoiceList &combo, bool withAllLabel,
                       const DbContext &context)
{
    const GroupSettings *settings = getGroupSettings(kind);
    // Taken before clear() empties the list, so that the choice can be found again after the
    // refill.
    const QString remembered = combo.text();
    combo.clear();
    if (withAllLabel)
        combo.addItem(settings->allLabel());
    // No item is chosen while the rows are added; the remembered text decides afterwards.
    combo.setCurrentIndex(-1);
    // A label stored as a group by an older program is not offered.
    const auto offered = [](const QString &ident) { return !GroupSettings::isAllLabel(ident); };
    fillListFromTable(combo, settings->groupsTable(), QStringLiteral("IDENT"), remembered,
                      context, offered);
}
