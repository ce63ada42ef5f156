// The seller lists: register, pickers, removal and copies from the purchaser
// register.
#include "vendor.h"

#include "choicelist.h"
#include "liststatements.h"
#include "masterlists.h"
#include "purchaser.h"
#include "writescope.h"

#include <database/listquery.h>
#include <database/tformdatabase.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/startuperrorstate.h>
#include <frame/textconversions.h>
#include <frame/validation.h>

#include <QSqlQuery>

using ListStatements::containing;
using ListStatements::textParameter;

namespace {

const QString source = QStringLiteral("CommonCode\\classDb\\ClassVendor ");

enum Message { DeleteFailed = 40, UsedByDocuments = 75 };

QString defaultSortColumn()
{
    return QStringLiteral("lower(IDENT)");
}

QString s_sortColumn = defaultSortColumn();

void logFailure(const char *operation, const QString &text)
{
    getLogging().error(source + QLatin1String(operation) + QLatin1Char(' ') + text);
}

const QString standardNumeration = QStringLiteral("standard");

// The numbering scheme a copied seller starts with, made when missing: every
// counter at 1, no monthly restart, no shared EU numbering.
bool ensureStandardNumeration(const DbContext &context, QString *error)
{
    QString failure;
    if (context.hasRow(QStringLiteral("SELECT ID_NUMERACJI FROM NUMERACJE "
                                      "WHERE ID_NUMERACJI = ?"),
                       {standardNumeration}, &failure))
        return true;
    if (!failure.isEmpty()) {
        *error = failure;
        return false;
    }
    static const char *const counters[] = {
        "AKTUALNY_NUMER", "NRFAKTURYPR", "NR_ZAK", "NRFAKTURYKOR", "NRZLECENIA",
        "NRPARAGONU", "NRFAKTURYEXPO", "NRFAKTURYWEW", "NRFAKTURYZAL", "NR_RRFUN",
        "NRNOTYKOR", "NR_NK", "NR_KP", "NR_PKPIR", "NR_ZAGRANICZNA", "NR_UNIJNA",
        "NR_KORYGUJACE_RR", "NR_ZBIORCZEJ"};
    QStringList columns = {QStringLiteral("ID_NUMERACJI"), QStringLiteral("FORMAT"),
                           QStringLiteral("NOWY_MIESIAC"), QStringLiteral("WSP_UNIJNE_PODST")};
    QVariantList values = {standardNumeration, QStringLiteral("#N/#MM/#YYYY"), 0, 0};
    for (const char *counter : counters) {
        columns.append(QLatin1String(counter));
        values.append(1);
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    return context.exec(QStringLiteral("INSERT INTO NUMERACJE (")
                            + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                            + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                        values, error);
}

} // namespace

void Vendor::fillComboBox(IChoiceList &combo, bool withEmpty, const DbContext &context)
{
    if (!isDatabaseUsable())
        return;
    const QString remembered = combo.text();
    combo.clear();
    if (withEmpty)
        combo.addItem(QString());
    QSqlQuery query;
    QString error;
    if (context.exec(query, QStringLiteral("SELECT IDENT FROM SPRZEDAWCY "
                                           "WHERE WIDOCZNY = 1 AND USUNIETY = 0 "
                                           "ORDER BY lower(IDENT)"),
                     {}, &error)) {
        while (query.next())
            combo.addItem(query.value(0).toString());
    } else {
        logFailure("Vendor::fillComboBox", error);
    }
    combo.setCurrentIndex(combo.findText(withEmpty ? remembered : getDefault()));
    if (combo.text().isEmpty() || !exists(combo.text(), false, context))
        combo.setCurrentIndex(0);
}

void Vendor::fillEmailComboBox(IChoiceList &combo, const QString &select,
                               const DbContext &context)
{
    if (!isDatabaseUsable())
        return;
    combo.clear();
    QString error;
    const QStringList addresses = ListStatements::identifiers(
        context,
        QStringLiteral("SELECT DISTINCT EMAIL FROM SPRZEDAWCY "
                       "WHERE WIDOCZNY = 1 AND USUNIETY = 0 ORDER BY lower(EMAIL)"),
        {}, &error);
    if (!error.isEmpty())
        logFailure("Vendor::fillEmailComboBox", error);
    for (const QString &address : addresses)
        combo.addItem(address);
    combo.setCurrentIndex(combo.findText(select));
    if (combo.text().isEmpty())
        combo.setCurrentIndex(0);
}

void Vendor::fillIssuersComboBox(IChoiceList &combo) const
{
    const QString remembered = combo.text();
    combo.clear();
    for (const QString &person : {m_personName, m_personName2, m_personName3, m_personName4}) {
        if (!person.isEmpty())
            combo.addItem(person);
    }
    combo.setCurrentIndex(combo.findText(remembered));
    if (combo.text().isEmpty())
        combo.setCurrentIndex(combo.findText(m_personName));
}

void Vendor::setSortColumn(const QString &column)
{
    // Only the register's own columns are ever put into ORDER BY.
    static const QStringList lowered = {QStringLiteral("NAZWISKO"), QStringLiteral("FIRMA"),
                                        QStringLiteral("MIEJSCOWOSC"), QStringLiteral("ULICA")};
    static const QStringList plain = {QStringLiteral("IDENT"),   QStringLiteral("NIP"),
                                      QStringLiteral("PESEL"),   QStringLiteral("TELEFON"),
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

QString Vendor::getSortColumn()
{
    return s_sortColumn;
}

QString Vendor::searchCondition(const QString &text, QVariantList &values)
{
    QString condition = QStringLiteral(" WHERE WIDOCZNY = 1");
    if (text.isEmpty())
        return condition;
    const QString pattern = containing(text);
    const QString upperLike = QStringLiteral(") LIKE UPPER(") + textParameter()
                              + QStringLiteral(") OR ");
    const QString like = QStringLiteral(" LIKE ") + textParameter() + QStringLiteral(" OR ");
    // A NIP matches as typed and in both dashed spellings.
    condition += QStringLiteral(" AND (UPPER(SPRZEDAWCY.IDENT") + upperLike
                 + QStringLiteral("UPPER(SPRZEDAWCY.FIRMA") + upperLike
                 + QStringLiteral("UPPER(SPRZEDAWCY.NAZWISKO") + upperLike
                 + QStringLiteral("NIP") + like + QStringLiteral("NIP") + like
                 + QStringLiteral("NIP") + like
                 + QStringLiteral("UPPER(SPRZEDAWCY.MIEJSCOWOSC") + upperLike
                 + QStringLiteral("UPPER(SPRZEDAWCY.ULICA") + upperLike
                 + QStringLiteral("UPPER(SPRZEDAWCY.TELEFON) LIKE ") + textParameter()
                 + QStringLiteral(") ");
    values << pattern << pattern << pattern << containing(formatNip(text, 0))
           << containing(formatNip(text, 1)) << pattern << pattern << pattern << pattern;
    return condition;
}

int Vendor::sort(const QString &text)
{
    QVariantList values;
    const QString sql = QStringLiteral("SELECT IDENT, NAZWISKO, FIRMA, NIP, PESEL, MIEJSCOWOSC, "
                                       "ULICA, TELEFON, NOTATKA, USUNIETY FROM SPRZEDAWCY")
                        + searchCondition(text, values) + QStringLiteral(" ORDER BY ")
                        + s_sortColumn;
    const QString fallback = QStringLiteral("SELECT IDENT, NAZWISKO, FIRMA, NIP, PESEL, "
                                            "MIEJSCOWOSC, ULICA, TELEFON, NOTATKA, USUNIETY "
                                            "FROM SPRZEDAWCY WHERE WIDOCZNY = 1");
    return ListStatements::reopen(getQuery(MasterLists::Sellers), sql, values, fallback,
                                  [](const QString &error) {
                                      logFailure("Vendor::sort", error);
                                  });
}

bool Vendor::remove(ListQuery *dataset, const DbContext &context)
{
    const int row = dataset ? dataset->currentRow() : -1;
    const QString ident = row >= 0 ? dataset->value(row, QStringLiteral("IDENT")).toString()
                                   : QString();
    QString error = QStringLiteral("no seller is chosen");
    if (ident.isEmpty()) {
        showMessage(DeleteFailed);
        logFailure("Vendor::remove", error);
        return false;
    }
    error.clear();
    if (!isUsed(ident, context)) {
        if (!context.exec(QStringLiteral("DELETE FROM SPRZEDAWCY WHERE IDENT = ?"), {ident},
                          &error)) {
            showMessage(DeleteFailed);
            logFailure("Vendor::remove", error);
            return false;
        }
        dataset->refresh();
        dataset->setCurrentRow(qMin(row, dataset->rowCount() - 1));
        return true;
    }
    // Documents go on naming it: it is only flagged and leaves the pickers.
    showMessage(UsedByDocuments);
    if (exists(ident, false, context)) {
        if (!context.exec(QStringLiteral("UPDATE SPRZEDAWCY SET USUNIETY = 1 WHERE IDENT = ?"),
                          {ident}, &error)) {
            showMessage(DeleteFailed);
            logFailure("Vendor::remove", error);
            return false;
        }
        dataset->refresh();
        dataset->setCurrentRow(qMin(row, dataset->rowCount() - 1));
    }
    return false;
}

bool Vendor::copyFromPurchaser(const Purchaser &purchaser, const DbContext &context)
{
    const QString base = purchaser.getIdent();
    QString ident = base;
    for (int n = 1; exists(ident, false, context); ++n)
        ident = base + QLatin1Char('_') + QString::number(n);
    m_ident = ident;
    m_numerationId = standardNumeration;
    m_nip = purchaser.getNip();
    m_personName = purchaser.getPersonName();
    m_company = purchaser.getCompany();
    m_address = *purchaser.getAddress();
    m_identityCard = *purchaser.getIdentityCard();
    m_phone = purchaser.getPhone();
    m_fax = purchaser.getFax();
    m_email = purchaser.getEmail();
    m_regon = purchaser.getRegon();
    m_www = purchaser.getWww();
    m_pesel = purchaser.getPesel();
    m_note = purchaser.getNote();
    m_defaultDocumentKind = purchaser.getDocumentKind();
    QString port = QStringLiteral("0");
    m_smtpServer.clear();
    guessSmtpServer(m_email, m_smtpServer, port);
    m_smtpPort = port.toInt();

    // The scheme and the main account are stored at once, so that the seller
    // saved next names stored rows.
    WriteScope scope(context);
    const DbContext joined(context.database(), true);
    QString error = scope.errorText();
    bool stored = scope.isActive() && ensureStandardNumeration(joined, &error);
    const bool hasBank = !purchaser.getBankName().isEmpty()
                         || !purchaser.getBankNumber().isEmpty()
                         || !purchaser.getBankAddress().isEmpty()
                         || !purchaser.getBankSwift().isEmpty();
    if (stored && hasBank) {
        const QString suffix = QLatin1Char('_') + sanitizeFileName(m_ident).left(9);
        QString bankId;
        for (int n = 1; bankId.isEmpty() || Bank::exists(bankId, false, joined); ++n)
            bankId = QStringLiteral("bank") + QString::number(n) + suffix;
        m_mainBank = Bank(bankId, purchaser.getBankName(), purchaser.getBankNumber(),
                          purchaser.getBankSwift(), purchaser.getBankAddress());
        stored = m_mainBank.save(joined);
        if (!stored)
            error = QStringLiteral("the main account could not be stored");
    }
    if (stored)
        stored = scope.commit();
    if (!stored) {
        logFailure("Vendor::copyFromPurchaser", error.isEmpty() ? scope.errorText() : error);
        if (hasBank)
            m_mainBank.clear();
        return false;
    }
    return true;
}
