/*
 * Stores sales documents as a FAKTURY row with lines in WYST_POZYCJE, reads them back and works
 * out the buyer's balance in złoty. Saving makes its checks and asks its question first and only
 * then opens a transaction, in which stock and the seller's counter (new numbers only), the header
 * row and the lines are written in that order. Loading fills the item list from the row first and
 * reads the lines last. KP payments are kept apart in WPLACONO_KP: updatePaymentKP refreshes the
 * column, an overwrite carries it over, and the balance subtracts it from what remains.
 */
#include "ifaktura.h"

#include "currency.h"
#include "documentheader.h"
#include "documentsql.h"
#include "documenttypes.h"
#include "headerrow.h"
#include "idocumentitems.h"
#include "iitem.h"
#include "itemstorage.h"
#include "kindtables.h"
#include "printsettings.h"
#include "signature.h"
#include "storableamounts.h"
#include "storedrate.h"

#include <database/tformdatabase.h>
#include <database/viewamounts.h>
#include <frame/amounts.h>
#include <frame/money.h>
#include <frame/configuration.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/vendor.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const char *const logSource = "BrindelCode\\reports\\IFakturaDocument ";

void logFailure(const char *operationAndLine, const QString &text)
{
    logDocumentFailure(logSource, operationAndLine, text);
}

// error may be nullptr where the caller has no use for the text.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    return runStatement(query, sql, values, error);
}

QVariant amount(double value)
{
    return roundMoney(value, 4);
}

// The stored WPLACONO_KP of the invoice; 0 for none.
double storedKpPayment(QSqlDatabase &db, const QString &number)
{
    QSqlQuery query(db);
    if (run(query, QStringLiteral("SELECT WPLACONO_KP FROM FAKTURY WHERE NR_FAKTURY = ?"),
            {number}, nullptr)
        && query.next())
        return query.value(0).toDouble();
    return 0;
}

} // namespace

double minimum(double a, double b)
{
    return a > b ? b : a;
}

// The base takes the header before the parties, so the order changes here. buyer and receiver are
// both Purchaser pointers: swapping them would still compile.
IFaktura::IFaktura(const QString &number, IdocumentItems *items, Vendor *seller,
                   Purchaser *buyer, signature *sign, documentHeader *header,
                   Purchaser *receiver, bool showBalance)
    : IMainDocument(number, items, header, seller, buyer, receiver, sign)
    , m_showBalance(showBalance)
{
}

bool IFaktura::save(bool ask)
{
    if (sellerNeedsCheck() && !Vendor::exists(seller()->getIdent(), true))
        return false;
    // A receipt needs no stored buyer.
    const bool receipt = items()->types().kind == 7;
    if (!receipt && buyerNeedsCheck() && !Purchaser::exists(buyer()->getIdent(), true))
        return false;

    // Asked without a message, since a number not yet in FAKTURY is the normal case for a new
    // invoice. The answer decides everything below: question or none, stock and counter, insert or
    // update.
    const bool stored = locate(m_number, false);
    // Once corrected, the invoice is changed only by a further correction.
    if (stored && refuseCorrectedDocument(1, m_number))
        return false;
    if (stored && ask && !askOverwriteStored())
        return false;

    QSqlDatabase db = documentDatabase();
    return writeInTransaction(
        db,
        [&](QString *error) {
            if (!stored) {
                // Stock is changed through the same db as the rows, so it belongs to the
                // transaction. The word put into error is the text handed on when the stock step
                // refuses.
                if (!items()->loadedFromDocuments()
                    && !towar::updateStock(stockLinesOf(*items()), 1, DbContext(db, true))) {
                    *error = QStringLiteral("stock");
                    return false;
                }
                // Only a new number uses up a value of the counter; advancing it on an overwrite
                // as well would leave a gap in the numbering.
                if (!advanceSellerCounter(seller()->getNumerationId(), items()->types(),
                                          header()->getIssueDate().date(), error))
                    return false;
            }
            return post(db, !stored, error);
        },
        QLatin1String(logSource) + QStringLiteral("IFaktura::post 253"));
}

bool IFaktura::post(QSqlDatabase &db, bool inserting, QString *error)
{
    IdocumentItems &list = *items();
    const currency &money = list.getCurrency();
    const documentTypes &types = list.types();
    documentHeader &head = *header();
    signature &sign = *getSignature();
    const printSettings &print = *getPrintSettings();

    // Read before the row is rewritten. The payment is limited to the new remaining amount further
    // down: with 100 stored and 60 now remaining, 60 is written.
    const double kpPayment = inserting ? 0.0 : storedKpPayment(db, m_number);
    // For a receipt (kind 7) ITYP does not hold the VAT procedure but whether the buyer's NIP is
    // printed: 1 only if printing is asked for and the NIP is not empty.
    int itype = types.vatProcedure;
    if (types.kind == 7)
        itype = types.printBuyerNip && !buyer()->getNip().isEmpty() ? 1 : 0;

    // The balance for SALDO is queried while this list is built, before the row is written. A new
    // invoice is therefore not yet in FAKTURY, and queryBuyerBalance adds it from the item list.
    ColumnValues columns = {
        {QStringLiteral("NR_FAKTURY"), m_number},
        {QStringLiteral("ID_ODBIORCY"), receiver()->getIdent()},
        recipientVersionColumn(*this),
        {QStringLiteral("KURSZ"), money.getTable()},
        {QStringLiteral("KURS_DATA"), money.getDate()},
        {QStringLiteral("IN_SPRZED"), sign.sellerPerson},
        {QStringLiteral("IN_NAB"), sign.getInNab()},
        {QStringLiteral("MIES_SP"), print.miesiacDostawy ? 1 : 0},
        {QStringLiteral("ZAMOWIENIE"), head.getOrderNumber()},
        {QStringLiteral("MIEJSCE_WYST"), head.getPlaceOfIssue()},
        {QStringLiteral("ZDARZENIE"), head.getEconomicEvent()},
        {QStringLiteral("KOL"), head.getTaxBookColumn()},
        {QStringLiteral("BSALDO"), m_showBalance ? 1 : 0},
        {QStringLiteral("SALDO"), amount(m_showBalance ? queryBuyerBalance() : 0.0)},
        {QStringLiteral("WPLACONO_KP"), amount(minimum(kpPayment, list.remaining()))},
        {QStringLiteral("RODZAJ"), documentKind()},
        {QStringLiteral("ITYP"), itype},
        {QStringLiteral("JEZYK"), types.printLanguage},
        {QStringLiteral("DRUKUJ_KURS"), money.printRate() ? 1 : 0},
        {QStringLiteral("DRUKUJ_TABELE"), money.printTable() ? 1 : 0},
        {QStringLiteral("PRZELICZ_WALUTE"), money.convert() ? 1 : 0},
        {QStringLiteral("PODSTAWA_ZWOLNIENIA"), list.exemptionBasis()},
        {QStringLiteral("TYP_ZWOLNIENIA"), list.exemptionType()},
    };
    columns += commonHeaderColumns(*this);
    const int edition = getConfiguration() ? getConfiguration()->editionType() : 1;
    // Without a configuration the edition counts as 1, and SP_WYSYLKI is left out of the columns.
    if (edition == 2 || edition == 3)
        columns.append({QStringLiteral("SP_WYSYLKI"), head.getRegistration()});
    appendRemarks(columns, sign);

    columns += storedRateColumns(money);
    if (!writeDocumentRow(db, QStringLiteral("FAKTURY"), QStringLiteral("NR_FAKTURY"), columns,
                          inserting, error))
        return false;
    // Stored lines are not matched with the current ones: they are deleted and the whole list is
    // written again, so a line taken off the list also disappears from the table.
    QSqlQuery lines(db);
    if (!run(lines, QStringLiteral("DELETE FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"), {m_number},
             error))
        return false;
    return saveItems(list, db, QStringLiteral("WYST_POZYCJE"), m_number, error);
}

bool IFaktura::load(const QString &number, bool showMessage)
{
    if (!locate(number, showMessage))
        return false;
    QSqlDatabase db = documentDatabase();
    QSqlQuery query(db);
    QString error;
    if (!run(query, QStringLiteral("SELECT * FROM FAKTURY WHERE NR_FAKTURY = ?"), {number},
             &error)
        || !query.next()) {
        logFailure("IFaktura::load 301", error);
        return false;
    }
    const QSqlRecord row = query.record();
    auto text = [&row](const char *column) { return row.value(QLatin1String(column)).toString(); };
    // Answers the raw QVariant, so that a NULL can still be told from 0, which the ZAPLACONA flag
    // below depends on.
    auto number_ = [&row](const char *column) { return row.value(QLatin1String(column)); };

    IdocumentItems &list = *items();
    m_number = text("NR_FAKTURY");
    list.setPaid(number_("WPLACONO").toDouble());
    list.setRemaining(number_("POZOSTALO").toDouble());
    currency &money = list.getCurrency();
    money.setCode(text("WALUTA"));
    money.setTable(text("KURSZ"));
    restoreStoredRate(money, row);
    money.setDate(text("KURS_DATA"));
    // A row written without the flag was never marked paid.
    const QVariant unpaid = number_("ZAPLACONA");
    list.setZaplacona(unpaid.isNull() || unpaid.toInt() != 0);
    list.setCalculationBasis(isGrossBasis(text("LICZOD")) ? 1 : 0);
    // This is the kind as documentKind stored it: a simplified invoice saved at 500 zł gross comes
    // back as 0, not 14. For a receipt, ITYP likewise brings back the 0 or 1 chosen in post.
    list.types().kind = qint16(number_("RODZAJ").toInt());
    list.types().vatProcedure = qint16(number_("ITYP").toInt());
    list.types().printLanguage = number_("JEZYK").toInt();
    list.setExemption(qint16(number_("TYP_ZWOLNIENIA").toInt()), text("PODSTAWA_ZWOLNIENIA"));
    // The lines come after the kind and the basis, which the list's calculations depend on. By now
    // the number, amounts and currency have been replaced too, so after a false answer the object
    // no longer holds its former state.
    if (!loadItems(list, db, QStringLiteral("WYST_POZYCJE"), number, &error)) {
        logFailure("IFaktura::load 301", error);
        return false;
    }
    return true;
}

bool IFaktura::locate(const QString &number, bool showMessage)
{
    QSqlQuery query(documentDatabase());
    QString error;
    if (!run(query, QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY WHERE NR_FAKTURY = ?"),
             {number}, &error)) {
        // A failed query shows the message even when showMessage is false; that flag governs only
        // a number that was not found. The :: is needed because the parameter hides the function
        // of the same name.
        logFailure("IFaktura::locate 53", error);
        ::showMessage(61);
        return false;
    }
    const bool found = query.next();
    if (!found && showMessage)
        ::showMessage(61);
    return found;
}

bool IFaktura::Q_locate(const QString &number, bool showMessage)
{
    TFormDatabase *module = formDatabase();
    ListQuery *list = module ? module->Q_Faktury() : nullptr;
    if (!list) {
        logFailure("IFaktura::Q_locate 77", QStringLiteral("no invoice list"));
        ::showMessage(61);
        return false;
    }
    // locate answers a row position, so 0 is a hit and only a negative value means not found.
    const bool found = list->locate(QStringLiteral("NR_FAKTURY"), number) >= 0;
    if (!found && showMessage)
        ::showMessage(61);
    return found;
}

void IFaktura::updatePaymentKP(const QString &number)
{
    if (!locate(number, true))
        return;
    QSqlDatabase db = documentDatabase();
    QSqlQuery sum(db);
    QSqlQuery remaining(db);
    // SUM gives one row even when there are no receipts; its NULL reads as 0, which resets
    // WPLACONO_KP to 0.
    if (!run(sum, QStringLiteral("SELECT SUM(KWOTA) AS SUMA FROM KP WHERE FAKTURA = ?"), {number},
             nullptr)
        || !sum.next()
        || !run(remaining, QStringLiteral("SELECT POZOSTALO FROM FAKTURY WHERE NR_FAKTURY = ?"),
                {number}, nullptr)
        || !remaining.next()) {
        logFailure("IFaktura::updatePaymentKP 335", QString());
        return;
    }
    // Receipts of 70 and 50 against 100 remaining give 100. The sum is taken afresh and replaces
    // the old value, so repeated calls do not add up.
    const double paid = minimum(sum.value(0).toDouble(), remaining.value(0).toDouble());
    QSqlQuery update(db);
    if (!run(update, QStringLiteral("UPDATE FAKTURY SET WPLACONO_KP = ? WHERE NR_FAKTURY = ?"),
             {amount(paid), number}, nullptr))
        logFailure("IFaktura::updatePaymentKP 335", QString());
}

int IFaktura::documentKind() const
{
    // The limit applies to the gross total converted to złoty, as of the last buildVatRates.
    // Exactly 450.00 stays 14. The kind in the item list is left unchanged.
    const int kind = items()->types().kind;
    if (kind == 14 && items()->grossTotal(true) > 450.0)
        return 0;
    return kind;
}

double IFaktura::queryBuyerBalance() const
{
    // Each invoice is converted as the registers convert it: at its quote over
    // the units it is quoted for, rounded once to the grosz. A row without a
    // rate is in złoty.
    const QString owed = QStringLiteral("(COALESCE(F.POZOSTALO, 0) - COALESCE(F.WPLACONO_KP, 0))");
    // The rate is KURS_WALUTY, else KURS, else 0. With 0 the debt counts as złoty: 100 remaining
    // less 30 paid by KP gives 70.00.
    const QString inZlotySql =
            QStringLiteral("CASE WHEN COALESCE(F.KURS_WALUTY, F.KURS, 0) = 0"
                           " THEN CAST(%1 AS NUMERIC(18,2)) ELSE %2 END")
                    .arg(owed, ViewAmounts::inPlnOnce(owed, QStringLiteral("F")));
    Money balance;
    QSqlDatabase db = documentDatabase();
    QSqlQuery query(db);
    QString error;
    // A NULL in ZAPLACONA counts as unpaid, as it does in load. A buyer without unpaid invoices
    // gives a NULL sum, which reads as 0.
    if (run(query,
            QStringLiteral("SELECT SUM(%1) AS SUMA FROM FAKTURY F WHERE "
                           "COALESCE(F.ZAPLACONA, 1) <> 0 AND F.ID_KONTRAHENTA = ?")
                    .arg(inZlotySql),
            {buyer()->getIdent()}, &error)) {
        if (query.next())
            balance = Money::fromDouble(query.value(0).toDouble(), 2);
    } else {
        logFailure("IFaktura::queryBuyerBalance", error);
    }
    // A stored invoice is already covered by the sum above, so its remaining amount is added only
    // while FAKTURY has no row for it; otherwise it would count twice.
    QSqlQuery self(db);
    if (run(self, QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY WHERE NR_FAKTURY = ?"),
            {m_number}, nullptr)
        && !self.next())
        balance += Money::fromDouble(inZloty(items()->remaining(), items()->getCurrency()), 2);
    return balance.toDouble();
}

double IFaktura::buyerBalance() const
{
    if (!m_showBalance)
        return 0.0;
    // A stored invoice prints the balance stored with it, as it was when it
    // was saved.
    QSqlQuery stored(documentDatabase());
    // BSALDO = 1 passes over a row saved without the balance shown: post wrote 0 there, which says
    // nothing about the debt. Such an invoice gets a freshly queried balance.
    if (run(stored,
            QStringLiteral("SELECT SALDO FROM FAKTURY WHERE NR_FAKTURY = ? AND BSALDO = 1"),
            {m_number}, nullptr)
        && stored.next() && !stored.value(0).isNull())
        return stored.value(0).toDouble();
    return queryBuyerBalance();
}
