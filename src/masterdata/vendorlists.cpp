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
#include <frame/startuperrorstate.h>
#include <frame/textconversions.h>
#include <frame/validation.h>

#include <QSqlQuery>


namespace {

const QString source = QStringLiteral("CommonCode\\classDb\\ClassVendor ");

// The ORDER BY term shared by the whole program: setSortColumn() replaces it and
// registerStatement() puts it into the register's SQL.
QString s_sortColumn = QStringLiteral("lower(IDENT)");

void logFailure(const char *operation, const QString &text)
{
    getLogging().error(source + QLatin1String(operation) + QLatin1Char(' ') + text);
}

} // namespace

QString Vendor::standardNumeration()
{
    return QStringLiteral("standard");
}

// Every counter at 1, no monthly restart, no shared EU numbering.
bool Vendor::ensureStandardNumeration(const DbContext &context, QString *error)
{
    // hasRow() answers false both for a missing row and for a failed query; only the text in
    // `failure` tells them apart. Without that check a failed lookup would go on to the INSERT.
    // `error` must not be null here.
    QString failure;
    if (context.hasRow(QStringLiteral("SELECT ID_NUMERACJI FROM NUMERACJE "
                                      "WHERE ID_NUMERACJI = ?"),
                       {standardNumeration()}, &failure))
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
    // `columns` and `values` run in parallel, so a column added to one needs its value at the same
    // place in the other.
    QStringList columns = {QStringLiteral("ID_NUMERACJI"), QStringLiteral("FORMAT"),
                           QStringLiteral("NOWY_MIESIAC"), QStringLiteral("WSP_UNIJNE_PODST")};
    QVariantList values = {standardNumeration(), QStringLiteral("#N/#MM/#YYYY"), 0, 0};
    for (const char *counter : counters) {
        columns.append(QLatin1String(counter));
        values.append(1);
    }
    QStringList marks;
    // One mark for each column: the 4 named above and the 18 counters give 22.
    for (int i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    return context.exec(QStringLiteral("INSERT INTO NUMERACJE (")
                            + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                            + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                        values, error);
}

void Vendor::fillComboBox(IChoiceList &combo, bool withEmpty, const DbContext &context)
{
    // Returns before clear(), so an unusable database leaves the present items and choice as they
    // are.
    if (!isDatabaseUsable())
        return;
    // Read before clear(), because the text is needed again to restore the choice.
    const QString remembered = combo.text();
    combo.clear();
    if (withEmpty)
        combo.addItem(QString());
    QSqlQuery query;
    QString error;
    // Sellers flagged USUNIETY stay in the table for the documents that name them, but can't be
    // picked here.
    if (context.exec(query, QStringLiteral("SELECT IDENT FROM SPRZEDAWCY "
                                           "WHERE WIDOCZNY = 1 AND USUNIETY = 0 "
                                           "ORDER BY lower(IDENT)"),
                     {}, &error)) {
        while (query.next())
            combo.addItem(query.value(0).toString());
    } else {
        logFailure("Vendor::fillComboBox", error);
    }
    // With an empty item the earlier choice comes back; without one the default seller is taken
    // and the earlier choice is ignored. If that leaves no text, or a text that is neither in the
    // list nor a stored seller, the first item is selected.
    combo.setCurrentIndex(combo.findText(withEmpty ? remembered : getDefault()));
    // A seller found in the list just read exists; only another text is looked up.
    if (combo.text().isEmpty()
        || (combo.currentIndex() < 0 && !exists(combo.text(), false, context)))
        combo.setCurrentIndex(0);
}

void Vendor::fillEmailComboBox(IChoiceList &combo, const QString &select,
                               const DbContext &context)
{
    if (!isDatabaseUsable())
        return;
    combo.clear();
    QString error;
    // DISTINCT lists an address once even when several sellers use it.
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
    // Keeps the order of persons 1 to 4 and skips empty names. The same name entered twice gives
    // two items.
    for (const QString &person : {m_personName, m_personName2, m_personName3, m_personName4}) {
        if (!person.isEmpty())
            combo.addItem(person);
    }
    // The fallback looks for person 1 by name and not by index 0, because with person 1 empty the
    // first item would be another person.
    combo.setCurrentIndex(combo.findText(remembered));
    if (combo.text().isEmpty())
        combo.setCurrentIndex(combo.findText(m_personName));
}

// Only the term changes here; an open register keeps its order until sort() reopens it.
void Vendor::setSortColumn(const QString &column)
{
    // Only the register's own columns are ever put into ORDER BY.
    s_sortColumn = sortTerm(column,
                            {QStringLiteral("NAZWISKO"), QStringLiteral("FIRMA"),
                             QStringLiteral("MIEJSCOWOSC"), QStringLiteral("ULICA")},
                            {QStringLiteral("IDENT"), QStringLiteral("NIP"),
                             QStringLiteral("PESEL"), QStringLiteral("TELEFON"),
                             QStringLiteral("NOTATKA"), QStringLiteral("USUNIETY")});
}

QString Vendor::getSortColumn()
{
    return s_sortColumn;
}

QString Vendor::searchCondition(const QString &text, QVariantList &values)
{
    return Party::searchCondition(QStringLiteral("SPRZEDAWCY"), QStringLiteral("NIP"),
                                  QStringLiteral("UPPER(SPRZEDAWCY.TELEFON)"), text, values);
}

QString Vendor::registerStatement(const QString &text, QVariantList &values)
{
    // The condition is joined directly to the table name, so it must be empty or bring its own
    // leading space. Its bound values come back in `values` and must go with this statement. The
    // sort term is part of the SQL text, not a bound value.
    return QStringLiteral("SELECT IDENT, NAZWISKO, FIRMA, NIP, PESEL, MIEJSCOWOSC, ULICA, "
                          "TELEFON, NOTATKA, USUNIETY FROM SPRZEDAWCY")
           + searchCondition(text, values) + QStringLiteral(" ORDER BY ") + s_sortColumn;
}

int Vendor::sort(const QString &text)
{
    QVariantList values;
    const QString sql = registerStatement(text, values);
    // Has the same ten columns in the same order as registerStatement(), so keep the two alike. It
    // uses neither the search text nor the sort term.
    const QString fallback = QStringLiteral("SELECT IDENT, NAZWISKO, FIRMA, NIP, PESEL, "
                                            "MIEJSCOWOSC, ULICA, TELEFON, NOTATKA, USUNIETY "
                                            "FROM SPRZEDAWCY WHERE WIDOCZNY = 1");
    return ListStatements::reopen(getQuery(MasterLists::Sellers), sql, values, fallback,
                                  [](const QString &error) {
                                      logFailure("Vendor::sort", error);
                                  });
}

// The work is done by Party; kind() tells it the seller table and which document columns may name
// the seller.
bool Vendor::remove(ListQuery *dataset, const DbContext &context)
{
    return Party::remove(kind(), dataset, context);
}

Party::Removal Vendor::removeChosen(const RowValues &chosen, const DbContext &context)
{
    return Party::removeChosen(kind(), chosen, context);
}

bool Vendor::copyFromPurchaser(const Purchaser &purchaser, const DbContext &context)
{
    // Must run first: the mail server guess below reads m_email, and the account identifier is
    // built from m_ident.
    copyPartyFields(purchaser, context);
    m_numerationId = standardNumeration();
    m_defaultDocumentKind = purchaser.getDocumentKind();
    QString port = QStringLiteral("0");
    m_smtpServer.clear();
    guessSmtpServer(m_email, m_smtpServer, port);
    m_smtpPort = port.toInt();

    // The scheme and the main account are stored at once, so that the seller
    // saved next names stored rows.
    WriteScope scope(context);
    // Lets the calls below take part in this scope's transaction, so that the scheme and the
    // account are committed or undone together.
    const DbContext joined(context.database(), true);
    QString error = scope.errorText();
    bool stored = scope.isActive() && ensureStandardNumeration(joined, &error);
    // One filled bank field is enough to create an account.
    const bool hasBank = !purchaser.getBankName().isEmpty()
                         || !purchaser.getBankNumber().isEmpty()
                         || !purchaser.getBankAddress().isEmpty()
                         || !purchaser.getBankSwift().isEmpty();
    if (stored && hasBank) {
        // At most nine characters of the cleaned identifier are used. For a seller ABCDEFGHIJKL,
        // if cleaning leaves it unchanged, the loop tries bank1_ABCDEFGHI, then bank2_ABCDEFGHI,
        // until one is free. The empty bankId only lets the first pass start.
        const QString suffix = QLatin1Char('_') + sanitizeFileName(m_ident).left(9);
        QString bankId;
        for (int n = 1; bankId.isEmpty() || Bank::exists(bankId, false, joined); ++n)
            bankId = QStringLiteral("bank") + QString::number(n) + suffix;
        m_mainBank = Bank(bankId, purchaser.getBankName(), purchaser.getBankNumber(),
                          purchaser.getBankSwift(), purchaser.getBankAddress());
        stored = m_mainBank.save(Bank(), joined);
        if (!stored)
            error = QStringLiteral("the main account could not be stored");
    }
    if (stored)
        stored = scope.commit();
    // `error` is still empty when only the commit failed, so the scope's own text is logged then.
    // The account is cleared so that this seller doesn't name a row that was not kept; the other
    // copied fields stay. An own transaction is rolled back when `scope` ends, a joined one is
    // left to the caller.
    if (!stored) {
        logFailure("Vendor::copyFromPurchaser", error.isEmpty() ? scope.errorText() : error);
        if (hasBank)
            m_mainBank.clear();
        return false;
    }
    return true;
}
