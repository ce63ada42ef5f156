// The purchaser lists: register, search, pickers, removal, groups and copies
// from the seller register.
#include "purchaser.h"

#include "choicelist.h"
#include "group.h"
#include "liststatements.h"
#include "masterlists.h"
#include "vendor.h"

#include <database/listquery.h>
#include <database/tformdatabase.h>
#include <frame/logging.h>
#include <frame/startuperrorstate.h>

#include <QSqlQuery>

using ListStatements::textParameter;

namespace {

// Ends in a space because logFailure() appends the operation straight after it: a failed sort logs
// "CommonCode\classDb\ClassPurchaser Purchaser::sort " and then the error text.
const QString source = QStringLiteral("CommonCode\\classDb\\ClassPurchaser ");

QString allPurchasers()
{
    // The label is both a picker entry and the value that stands for no group, so it is taken from
    // the group settings in one place and the comparisons below cannot drift from what is
    // displayed.
    return getGroupSettings(PurchaserGroups)->allLabel();
}

// Set during static initialization, so getGroupSettings() has to work that early. The filter and
// the sort column are shared by the whole process: a change shows the next time
// registerStatement() builds the list.
QString s_groupFilter = allPurchasers();
QString s_sortColumn = QStringLiteral("lower(IDENT)");

void logFailure(const char *operation, const QString &text)
{
    getLogging().error(source + QLatin1String(operation) + QLatin1Char(' ') + text);
}

// The pickers treat an empty group like the "all" label. registerStatement() and addToGroup()
// compare with the label alone, so there an empty group is taken as a group name.
bool isAllOrEmpty(const QString &group)
{
    return group.isEmpty() || group == allPurchasers();
}

} // namespace

void Purchaser::setGroupFilter(const QString &group)
{
    s_groupFilter = group;
}

QString Purchaser::getGroupFilter()
{
    return s_groupFilter;
}

void Purchaser::setSortColumn(const QString &column)
{
    // Only the register's own columns are ever put into ORDER BY.
    s_sortColumn = sortTerm(column,
                            {QStringLiteral("NAZWISKO"), QStringLiteral("FIRMA"),
                             QStringLiteral("MIEJSCOWOSC")},
                            {QStringLiteral("IDENT"), QStringLiteral("NIP"),
                             QStringLiteral("ULICA"), QStringLiteral("TELEFON"),
                             QStringLiteral("NOTATKA"), QStringLiteral("USUNIETY")});
}

QString Purchaser::getSortColumn()
{
    return s_sortColumn;
}

// Binds the purchaser table, its NIP and its phone column to the search that Party builds. Values
// are appended in placeholder order, so a caller must add its own before or after this call
// according to where its placeholders stand.
QString Purchaser::searchCondition(const QString &text, QVariantList &values)
{
    return Party::searchCondition(QStringLiteral("KONTRAHENCI"), QStringLiteral("UPPER(NIP)"),
                                  QStringLiteral("KONTRAHENCI.TELEFON"), text, values);
}

QString Purchaser::registerStatement(const QString &text, QVariantList &values)
{
    QString sql = QStringLiteral("SELECT IDENT, NAZWISKO, FIRMA, NIP, MIEJSCOWOSC, TELEFON, "
                                 "NOTATKA, USUNIETY FROM KONTRAHENCI");
    // The join's placeholder comes before those of the search condition, so the group is appended
    // to values first. With group "A" the list starts with "A" and the search values follow;
    // swapping the two would bind them to the wrong placeholders.
    if (s_groupFilter != allPurchasers()) {
        sql += QStringLiteral(" INNER JOIN GRUPY_KONTR ON GRUPY_KONTR.ID_GRUPY = ")
               + textParameter()
               + QStringLiteral(" AND KONTRAHENCI.IDENT = GRUPY_KONTR.ID_KONTRAHENTA");
        values << s_groupFilter;
    }
    // A column name cannot be bound like a value, so the sort column goes into the text as it
    // stands. That is why it may be set only through setSortColumn().
    return sql + searchCondition(text, values) + QStringLiteral(" ORDER BY ") + s_sortColumn;
}

int Purchaser::sort(const QString &text)
{
    QVariantList values;
    const QString sql = registerStatement(text, values);
    // A plain list without group, search text or sorting, which needs no bound values. It selects
    // the same columns in the same order as registerStatement(), so the register can show either
    // result.
    const QString fallback = QStringLiteral("SELECT IDENT, NAZWISKO, FIRMA, NIP, MIEJSCOWOSC, "
                                            "TELEFON, NOTATKA, USUNIETY FROM KONTRAHENCI "
                                            "WHERE USUNIETY = 0 AND WIDOCZNY = 1");
    return ListStatements::reopen(getQuery(MasterLists::Purchasers), sql, values, fallback,
                                  [](const QString &error) {
                                      logFailure("Purchaser::sort", error);
                                  });
}

int Purchaser::find(ListQuery *dataset, const QString &text)
{
    if (!dataset) {
        logFailure("Purchaser::find", QStringLiteral("no list"));
        return 0;
    }
    // The old statement is dropped before the new one is built, so the list does not stay open on
    // the rows of an earlier search.
    dataset->close();
    dataset->setStatement(QString());
    QString sql = QStringLiteral("SELECT IDENT, NAZWISKO, FIRMA, MIEJSCOWOSC, ULICA, TELEFON, "
                                 "NIP, NOTATKA, USUNIETY FROM KONTRAHENCI");
    QVariantList values;
    if (text.isEmpty()) {
        sql += QStringLiteral(" WHERE USUNIETY = 0 AND WIDOCZNY = 1 ORDER BY IDENT");
    } else {
        // An AND follows directly, so this relies on searchCondition() yielding a WHERE part for
        // any text that is not empty. The branch above writes its own WHERE instead.
        sql += searchCondition(text, values)
               + QStringLiteral(" AND USUNIETY = 0 ORDER BY lower(KONTRAHENCI.IDENT)");
    }
    dataset->setStatement(sql, values);
    if (!dataset->open()) {
        logFailure("Purchaser::find", dataset->errorText());
        return 0;
    }
    // All rows are fetched first so that the count covers the whole result and not just the part
    // read so far. An empty result gets current row -1; a failed open also answers 0, and only the
    // log tells the two apart.
    dataset->fetchAll();
    const int rows = dataset->rowCount();
    dataset->setCurrentRow(rows > 0 ? 0 : -1);
    return rows;
}

QString Purchaser::locateNip(const QString &nip, const DbContext &context)
{
    if (nip.isEmpty())
        return QString();
    // Version rows are old data; a purchaser in use wins over a deleted one.
    QSqlQuery query;
    QString error;
    // COALESCE counts a missing USUNIETY as 0, so such a row ranks with those in use. If "B" is in
    // use and "A" is deleted under the same NIP, "B" comes first; IDENT decides only between rows
    // of equal state. A failed read answers empty, just like no match.
    if (!context.exec(query,
                      QStringLiteral("SELECT IDENT FROM KONTRAHENCI WHERE NIP = ")
                          + textParameter()
                          + QStringLiteral(" AND WIDOCZNY = 1 "
                                           "ORDER BY COALESCE(USUNIETY, 0), IDENT"),
                      {nip}, &error)) {
        logFailure("Purchaser::locateNip", error);
        return QString();
    }
    return query.next() ? query.value(0).toString() : QString();
}

void Purchaser::fillComboBox(IChoiceList &combo, const QString &group, bool leadingEmpty,
                             const DbContext &context)
{
    if (!isDatabaseUsable())
        return;
    // Read before clear(), which would lose the user's choice; it is selected again once the
    // entries are back.
    const QString remembered = combo.text();
    combo.clear();
    if (leadingEmpty)
        combo.addItem(QString());
    QString sql;
    QVariantList values;
    if (isAllOrEmpty(group)) {
        sql = QStringLiteral("SELECT IDENT FROM KONTRAHENCI WHERE USUNIETY = 0 AND WIDOCZNY = 1 "
                             "ORDER BY LOWER(IDENT)");
    } else {
        // The label goes in ahead of the identifiers but after the optional empty entry, so with
        // both the order is empty, "-- wszyscy --", then the group's members.
        combo.addItem(allPurchasers());
        sql = QStringLiteral("SELECT GRUPY_KONTR.ID_KONTRAHENTA AS IDENT FROM GRUPY_KONTR "
                             "INNER JOIN KONTRAHENCI "
                             "ON GRUPY_KONTR.ID_KONTRAHENTA = KONTRAHENCI.IDENT "
                             "WHERE KONTRAHENCI.USUNIETY = 0 AND WIDOCZNY = 1 "
                             "AND GRUPY_KONTR.ID_GRUPY = ")
              + textParameter() + QStringLiteral(" ORDER BY LOWER(KONTRAHENCI.IDENT)");
        values << group;
    }
    QString error;
    const QStringList idents = ListStatements::identifiers(context, sql, values, &error);
    // A failed read is only logged: the combo keeps its leading entries and whatever identifiers
    // were returned.
    if (!error.isEmpty())
        logFailure("Purchaser::fillComboBox", error);
    for (const QString &ident : idents)
        combo.addItem(ident);
    // The former choice wins over the default purchaser, which is used only when nothing was
    // selected before.
    const QString wanted = remembered.isEmpty() ? getDefault() : remembered;
    if (!wanted.isEmpty())
        combo.setCurrentIndex(combo.findText(wanted));
    // Checked against the table and not the entries. The "all" label is no identifier, so it too
    // falls back to index 0, which is the label itself when no empty entry leads.
    if (combo.text().isEmpty() || !exists(combo.text(), false, context))
        combo.setCurrentIndex(0);
}

LazyIdentList Purchaser::identList(const QString &group, const DbContext &context)
{
    QStringList lead;
    std::shared_ptr<const IdentSource> source;
    if (isAllOrEmpty(group)) {
        // The conditions repeat those of fillComboBox(), and so do the ones in the group branch.
        // Change them together, or the list read in pieces and the list read whole would hold
        // different purchasers.
        source = std::make_shared<IdentSource>(
            context, QStringLiteral("IDENT"),
            QStringLiteral("FROM KONTRAHENCI WHERE USUNIETY = 0 AND WIDOCZNY = 1"), QVariantList());
    } else {
        lead << allPurchasers();
        source = std::make_shared<IdentSource>(
            context, QStringLiteral("KONTRAHENCI.IDENT"),
            QStringLiteral("FROM GRUPY_KONTR INNER JOIN KONTRAHENCI "
                           "ON GRUPY_KONTR.ID_KONTRAHENTA = KONTRAHENCI.IDENT "
                           "WHERE KONTRAHENCI.USUNIETY = 0 AND KONTRAHENCI.WIDOCZNY = 1 "
                           "AND GRUPY_KONTR.ID_GRUPY = ")
                + textParameter(),
            QVariantList{group});
    }
    // Context and group are captured by value because the function may run long after this call
    // has returned. It reuses fillComboBox() on a plain string list, without an empty entry, and
    // answers nothing when the connection is closed by then.
    return LazyIdentList(lead, std::move(source), [context, group]() -> QStringList {
        if (!context.isOpen())
            return {};
        StringChoiceList list;
        fillComboBox(list, group, false, context);
        return list.items();
    });
}

void Purchaser::fillListBox(QStringList &items, const QString &group, const DbContext &context)
{
    if (!isDatabaseUsable())
        return;
    // Unlike fillComboBox(), this adds neither the "all" label nor an empty entry, and it orders
    // by IDENT itself instead of its lower case form.
    items.clear();
    QString sql;
    QVariantList values;
    if (isAllOrEmpty(group)) {
        sql = QStringLiteral("SELECT IDENT FROM KONTRAHENCI WHERE USUNIETY = 0 AND WIDOCZNY = 1 "
                             "ORDER BY IDENT");
    } else {
        sql = QStringLiteral("SELECT GRUPY_KONTR.ID_KONTRAHENTA AS IDENT FROM GRUPY_KONTR "
                             "INNER JOIN KONTRAHENCI "
                             "ON GRUPY_KONTR.ID_KONTRAHENTA = KONTRAHENCI.IDENT "
                             "WHERE KONTRAHENCI.USUNIETY = 0 AND KONTRAHENCI.WIDOCZNY = 1 "
                             "AND GRUPY_KONTR.ID_GRUPY = ")
              + textParameter() + QStringLiteral(" ORDER BY KONTRAHENCI.IDENT");
        values << group;
    }
    QString error;
    items = ListStatements::identifiers(context, sql, values, &error);
    if (!error.isEmpty())
        logFailure("Purchaser::fillListBox", error);
}

bool Purchaser::remove(ListQuery *dataset, const DbContext &context)
{
    // kind() supplies what differs from sellers: the table, the message numbers, the documents to
    // look through and the statement that deletes the group links.
    return Party::remove(kind(), dataset, context);
}

Party::Removal Purchaser::removeChosen(const RowValues &chosen, const DbContext &context)
{
    return Party::removeChosen(kind(), chosen, context);
}

bool Purchaser::addToGroup(const QString &group, const DbContext &context) const
{
    // Everyone belongs to "all" without a link row, so there is nothing to store and the call
    // counts as done.
    if (group == allPurchasers())
        return true;
    Group *purchasers = createEmptyGroup(PurchaserGroups, context);
    // addMember() runs only on a group that was loaded. The object belongs to this function and is
    // deleted on success and failure alike.
    const bool added = purchasers->load(group, true) && purchasers->addMember(m_ident);
    delete purchasers;
    return added;
}

void Purchaser::copyFromVendor(const Vendor &vendor, const DbContext &context)
{
    // The fields common to both kinds of party are copied first; the bank account is not a Party
    // field here and is rebuilt below from the seller's main account, so the purchaser gets a Bank
    // of its own.
    copyPartyFields(vendor, context);
    const Bank *bank = vendor.getMainBank();
    m_bank = Bank(QString(), bank->getName(), bank->getNumber(), bank->getSwift(),
                  bank->getAddress());
}
