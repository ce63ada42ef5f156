// The purchaser lists: register, search, pickers, removal, groups and copies
// from the seller register.
#include "purchaser.h"

#include "choicelist.h"
#include "group.h"
#include "liststatements.h"
#include "masterlists.h"
#include "vendor.h"
#include "writescope.h"

#include <database/listquery.h>
#include <database/tformdatabase.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/startuperrorstate.h>
#include <frame/textconversions.h>

#include <QSqlQuery>

using ListStatements::containing;
using ListStatements::textParameter;

namespace {

const QString source = QStringLiteral("CommonCode\\classDb\\ClassPurchaser ");

enum Message { DeleteFailed = 40, UsedByDocuments = 79 };

QString allPurchasers()
{
    return getGroupSettings(PurchaserGroups)->allLabel();
}

QString defaultSortColumn()
{
    return QStringLiteral("lower(IDENT)");
}

QString s_groupFilter = allPurchasers();
QString s_sortColumn = defaultSortColumn();

void logFailure(const char *operation, const QString &text)
{
    getLogging().error(source + QLatin1String(operation) + QLatin1Char(' ') + text);
}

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
    static const QStringList lowered = {QStringLiteral("NAZWISKO"), QStringLiteral("FIRMA"),
                                        QStringLiteral("MIEJSCOWOSC")};
    static const QStringList plain = {QStringLiteral("IDENT"),   QStringLiteral("NIP"),
                                      QStringLiteral("ULICA"),   QStringLiteral("TELEFON"),
                                      QStringLiteral("NOTATKA"), QStringLiteral("USUNIETY")};
    if (column.isEmpty())
        s_sortColumn = QStringLiteral("NOTATKA");
    else if (lowered.contains(column))
        s_sortColumn = QStringLiteral("lower(") + column + QLatin1Char(')');
    else if (plain.contains(column))
        s_sortColumn = column;
    else
        s_sortColumn = defaultSortColumn();
}

QString Purchaser::getSortColumn()
{
    return s_sortColumn;
}

QString Purchaser::searchCondition(const QString &text, QVariantList &values)
{
    QString condition = QStringLiteral(" WHERE WIDOCZNY = 1");
    if (text.isEmpty())
        return condition;
    const QString pattern = containing(text);
    const QString upperLike = QStringLiteral(") LIKE UPPER(") + textParameter()
                              + QStringLiteral(") OR ");
    const QString like = QStringLiteral(" LIKE ") + textParameter() + QStringLiteral(" OR ");
    // A NIP matches as typed and in both dashed spellings (NNN-NNN-NN-NN and
    // NNN-NN-NN-NNN), so ten digits find every way it was stored.
    condition += QStringLiteral(" AND (UPPER(KONTRAHENCI.IDENT") + upperLike
                 + QStringLiteral("UPPER(KONTRAHENCI.FIRMA") + upperLike
                 + QStringLiteral("UPPER(KONTRAHENCI.NAZWISKO") + upperLike
                 + QStringLiteral("UPPER(NIP)") + like + QStringLiteral("UPPER(NIP)") + like
                 + QStringLiteral("UPPER(NIP)") + like
                 + QStringLiteral("UPPER(KONTRAHENCI.MIEJSCOWOSC") + upperLike
                 + QStringLiteral("UPPER(KONTRAHENCI.ULICA") + upperLike
                 + QStringLiteral("KONTRAHENCI.TELEFON LIKE ") + textParameter()
                 + QStringLiteral(") ");
    values << pattern << pattern << pattern << containing(formatNip(text, 0))
           << containing(formatNip(text, 1)) << pattern << pattern << pattern << pattern;
    return condition;
}

int Purchaser::sort(const QString &text)
{
    QString sql = QStringLiteral("SELECT IDENT, NAZWISKO, FIRMA, NIP, MIEJSCOWOSC, TELEFON, "
                                 "NOTATKA, USUNIETY FROM KONTRAHENCI");
    QVariantList values;
    if (s_groupFilter != allPurchasers()) {
        sql += QStringLiteral(" INNER JOIN GRUPY_KONTR ON GRUPY_KONTR.ID_GRUPY = ")
               + textParameter()
               + QStringLiteral(" AND KONTRAHENCI.IDENT = GRUPY_KONTR.ID_KONTRAHENTA");
        values << s_groupFilter;
    }
    sql += searchCondition(text, values) + QStringLiteral(" ORDER BY ") + s_sortColumn;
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
    dataset->close();
    dataset->setStatement(QString());
    QString sql = QStringLiteral("SELECT IDENT, NAZWISKO, FIRMA, MIEJSCOWOSC, ULICA, TELEFON, "
                                 "NIP, NOTATKA, USUNIETY FROM KONTRAHENCI");
    QVariantList values;
    if (text.isEmpty()) {
        sql += QStringLiteral(" WHERE USUNIETY = 0 AND WIDOCZNY = 1 ORDER BY IDENT");
    } else {
        sql += searchCondition(text, values)
               + QStringLiteral(" AND USUNIETY = 0 ORDER BY lower(KONTRAHENCI.IDENT)");
    }
    dataset->setStatement(sql, values);
    if (!dataset->open()) {
        logFailure("Purchaser::find", dataset->errorText());
        return 0;
    }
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
    if (!error.isEmpty())
        logFailure("Purchaser::fillComboBox", error);
    for (const QString &ident : idents)
        combo.addItem(ident);
    const QString wanted = remembered.isEmpty() ? getDefault() : remembered;
    if (!wanted.isEmpty())
        combo.setCurrentIndex(combo.findText(wanted));
    if (combo.text().isEmpty() || !exists(combo.text(), false, context))
        combo.setCurrentIndex(0);
}

void Purchaser::fillListBox(QStringList &items, const QString &group, const DbContext &context)
{
    if (!isDatabaseUsable())
        return;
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
    const int row = dataset ? dataset->currentRow() : -1;
    const QString ident = row >= 0 ? dataset->value(row, QStringLiteral("IDENT")).toString()
                                   : QString();
    if (ident.isEmpty()) {
        showMessage(DeleteFailed);
        logFailure("Purchaser::remove", QStringLiteral("no purchaser is chosen"));
        return false;
    }
    QString error;
    if (!isUsed(ident, context)) {
        WriteScope scope(context);
        const DbContext joined(context.database(), true);
        bool deleted = scope.isActive()
                       && joined.exec(QStringLiteral("DELETE FROM GRUPY_KONTR "
                                                     "WHERE ID_KONTRAHENTA = ?"),
                                      {ident}, &error)
                       && joined.exec(QStringLiteral("DELETE FROM KONTRAHENCI WHERE IDENT = ?"),
                                      {ident}, &error);
        if (deleted)
            deleted = scope.commit();
        if (!deleted) {
            scope.rollback();
            showMessage(DeleteFailed);
            logFailure("Purchaser::remove", error.isEmpty() ? scope.errorText() : error);
            return false;
        }
        dataset->refresh();
        dataset->setCurrentRow(qMin(row, dataset->rowCount() - 1));
        return true;
    }
    // Documents go on naming it: it is only flagged and leaves the pickers.
    showMessage(UsedByDocuments);
    if (exists(ident, false, context)) {
        if (!context.exec(QStringLiteral("UPDATE KONTRAHENCI SET USUNIETY = 1 WHERE IDENT = ?"),
                          {ident}, &error)) {
            showMessage(DeleteFailed);
            logFailure("Purchaser::remove", error);
            return false;
        }
        dataset->refresh();
        dataset->setCurrentRow(qMin(row, dataset->rowCount() - 1));
    }
    return false;
}

bool Purchaser::addToGroup(const QString &group, const DbContext &context) const
{
    if (group == allPurchasers())
        return true;
    Group *purchasers = createEmptyGroup(PurchaserGroups, context);
    const bool added = purchasers->load(group, true) && purchasers->addMember(m_ident);
    delete purchasers;
    return added;
}

void Purchaser::copyFromVendor(const Vendor &vendor, const DbContext &context)
{
    const QString base = vendor.getIdent();
    QString ident = base;
    for (int n = 1; exists(ident, false, context); ++n)
        ident = base + QLatin1Char('_') + QString::number(n);
    m_ident = ident;
    m_nip = vendor.getNip();
    m_personName = vendor.getPersonName();
    m_company = vendor.getCompany();
    m_address = *vendor.getAddress();
    m_phone = vendor.getPhone();
    m_fax = vendor.getFax();
    m_email = vendor.getEmail();
    m_regon = vendor.getRegon();
    m_www = vendor.getWww();
    m_identityCard = *vendor.getIdentityCard();
    m_pesel = vendor.getPesel();
    m_note = vendor.getNote();
    const Bank *bank = vendor.getMainBank();
    m_bank = Bank(QString(), bank->getName(), bank->getNumber(), bank->getSwift(),
                  bank->getAddress());
}
