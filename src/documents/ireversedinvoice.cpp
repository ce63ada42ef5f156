/*
 * Writes buying-side invoices to ZAKUPOWE and POZYCJE_ZAK and finds them again. save() describes
 * the document to saveStoredDocument(), handing over its table, key column and two callbacks: one
 * brings the goods into stock, the other, post(), writes the header row and then the lines. Each
 * callback reports failure by returning false with an error text. The two look-ups differ in their
 * target: locate() asks about the table, Q_locate() about the list query.
 */
#include "ireversedinvoice.h"

#include "currency.h"
#include "documentheader.h"
#include "documenttypes.h"
#include "headerrow.h"
#include "idocumentitems.h"
#include "iitem.h"
#include "kindtables.h"
#include "printsettings.h"
#include "storedrate.h"

#include <database/tformdatabase.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/vendor.h>

namespace {

const QString s_table = QStringLiteral("ZAKUPOWE");
// The look-ups append their own name to this text to say where a message came from.
const QString s_source =
    QStringLiteral("BrindelCode\\reports\\IReversedInvoice IReversedInvoice");
const QString s_number = QStringLiteral("NR_FAKTURY");

} // namespace

IReversedInvoice::IReversedInvoice(const QString &number, IdocumentItems *items, Vendor *seller,
                                   Purchaser *buyer, documentHeader *header)
    : IMainDocument(number, items, seller, buyer, header)
{
}

IReversedInvoice::IReversedInvoice(const QString &number, IdocumentItems *items, Vendor *seller,
                                   Purchaser *buyer, signature *sign, documentHeader *header,
                                   Purchaser *receiver)
    : IMainDocument(number, items, header, seller, buyer, receiver, sign)
{
}

bool IReversedInvoice::save(bool ask)
{
    // Collects ident, name and quantity of each line first and books them in a single call. The
    // walk moves the list's own cursor, so the current line is a different one afterwards. The
    // update uses the connection handed in, which keeps it inside the save's transaction.
    const auto addStock = [this](QSqlDatabase &db, QString *error) {
        QList<StockLine> lines;
        IdocumentItems &list = *items();
        for (Iitem *line = list.first(); line; line = list.next())
            lines.append(StockLine{line->getIdent(), line->getNazwa(), line->getIlosc()});
        // The goods come in.
        if (towar::updateStock(lines, 0, DbContext(db, true)))
            return true;
        *error = QStringLiteral("stock");
        return false;
    };
    // Stock and rows are separate steps because overwriting a stored number rewrites the rows but
    // must leave stock alone. The values follow the order of the descriptor's fields.
    return saveStoredDocument(
        *this, ask,
        {s_table, s_number, s_source,
         addStock,
         [this](QSqlDatabase &db, bool inserting, QString *error) {
             return post(db, inserting, error);
         },
         {},
         3});
}

bool IReversedInvoice::post(QSqlDatabase &db, bool inserting, QString *error)
{
    IdocumentItems &list = *items();
    const currency &money = list.getCurrency();
    documentHeader &head = *header();
    // Columns particular to this table; flags are stored as 1 or 0. The rate data come from the
    // item list's currency, while MIES_SP comes from the print settings in force at the time of
    // saving, not from the document.
    HeaderColumns columns = {
        {s_number, m_number},
        {QStringLiteral("KURSZ"), money.getTable()},
        {QStringLiteral("KURS_DATA"), money.getDate()},
        {QStringLiteral("ZAMOWIENIE"), head.getOrderNumber()},
        {QStringLiteral("MIEJSCE_WYST"), head.getPlaceOfIssue()},
        {QStringLiteral("ZDARZENIE"), head.getEconomicEvent()},
        {QStringLiteral("KOL"), head.getTaxBookColumn()},
        {QStringLiteral("RODZAJ"), int(list.types().kind)},
        {QStringLiteral("DRUKUJ_KURS"), money.printRate() ? 1 : 0},
        {QStringLiteral("DRUKUJ_TABELE"), money.printTable() ? 1 : 0},
        {QStringLiteral("PRZELICZ_WALUTE"), money.convert() ? 1 : 0},
        {QStringLiteral("MIES_SP"), getPrintSettings()->miesiacDostawy ? 1 : 0},
        {QStringLiteral("PODSTAWA_ZWOLNIENIA"), list.exemptionBasis()},
        {QStringLiteral("TYP_ZWOLNIENIA"), list.exemptionType()},
    };
    // Adds the columns that are built from the document as a whole, then those for the stored
    // rate.
    columns += commonHeaderColumns(*this);
    columns += storedRateColumns(money);
    // The lines are replaced only once the header row is written; if that fails, the second call
    // is skipped and the first error text stands.
    return writeDocumentRow(db, s_table, s_number, m_number, columns, inserting, error)
           && replaceStoredLines(db, list, QStringLiteral("POZYCJE_ZAK"), s_number, m_number,
                                 error);
}

bool IReversedInvoice::locate(const QString &number, bool showMessage)
{
    return locateHeaderRow(s_table, s_number, number, showMessage,
                           s_source + QStringLiteral("::locate"));
}

bool IReversedInvoice::Q_locate(const QString &number, bool showMessage)
{
    TFormDatabase *module = formDatabase();
    // Without a data module a null list is passed on, leaving that case to locateListRow().
    return locateListRow(module ? module->Q_Zakupowe() : nullptr, s_number, number,
                         showMessage, s_source + QStringLiteral("::Q_locate"));
}
