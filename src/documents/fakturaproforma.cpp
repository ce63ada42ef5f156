/*
 * Writes a pro forma as a header row in FAKTURY_PROFORMA and its lines in WYST_POZYCJE_PROFORMA,
 * and looks such rows up again. Saving runs through saveStoredDocument, which is given the table,
 * the number column, no stock step and a callback into post. There the column list is put together
 * from the document, its items, currency, header and signature, and goes to writeDocumentRow
 * before the lines are replaced. The constants at the top keep the saving and look-up paths on the
 * same table and number column.
 */
#include "fakturaproforma.h"

#include "currency.h"
#include "documentheader.h"
#include "documenttypes.h"
#include "headerrow.h"
#include "idocumentitems.h"
#include "kindtables.h"
#include "printsettings.h"
#include "signature.h"
#include "storedrate.h"

#include <database/tformdatabase.h>
#include <frame/configuration.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

namespace {

const QString s_table = QStringLiteral("FAKTURY_PROFORMA");
const QString s_source =
    QStringLiteral("BrindelCode\\reports\\RepFakturaProForma fakturaProForma");
const QString s_number = QStringLiteral("NR_F_PROFORMA");

} // namespace

fakturaProForma::fakturaProForma(const QString &number, IdocumentItems *items, Vendor *seller,
                                 Purchaser *buyer, signature *sign, documentHeader *header,
                                 Purchaser *recipient, const QString &waga,
                                 const QString &warunki)
    : IFaktura(number, items, seller, buyer, sign, header, recipient, false)
    , m_waga(waga)
    , m_warunki(warunki)
{
}

std::pair<bool, QString> fakturaProForma::print(int)
{
    return {false, QString()};
}

bool fakturaProForma::save(bool ask)
{
    // Stock stays as it is: a pro forma sells nothing yet.
    return saveStoredDocument(
        *this, ask,
        {s_table, s_number, s_source,
         nullptr,
         [this](QSqlDatabase &db, bool inserting, QString *error) {
             return post(db, inserting, error);
         }});
}

bool fakturaProForma::post(QSqlDatabase &db, bool inserting, QString *error)
{
    IdocumentItems &list = *items();
    const currency &money = list.getCurrency();
    const documentTypes &types = list.types();
    documentHeader &head = *header();
    signature &sign = *getSignature();

    HeaderColumns columns = {
        {s_number, m_number},
        {QStringLiteral("ID_ODBIORCY"), receiver()->getIdent()},
        recipientVersionColumn(*this),
        {QStringLiteral("ITYP"), types.vatProcedure},
        {QStringLiteral("RODZAJ"), documentKind()},
        {QStringLiteral("ZAMOWIENIE"), head.getOrderNumber()},
        {QStringLiteral("MIES_SP"), getPrintSettings()->miesiacDostawy ? 1 : 0},
        {QStringLiteral("MIEJSCE_WYST"), head.getPlaceOfIssue()},
        {QStringLiteral("KURS_DATA"), money.getDate()},
        {QStringLiteral("DRUKUJ_KURS"), money.printRate() ? 1 : 0},
        {QStringLiteral("DRUKUJ_TABELE"), money.printTable() ? 1 : 0},
        {QStringLiteral("PRZELICZ_WALUTE"), money.convert() ? 1 : 0},
        {QStringLiteral("PODSTAWA_ZWOLNIENIA"), list.exemptionBasis()},
        {QStringLiteral("TYP_ZWOLNIENIA"), list.exemptionType()},
    };
    columns += commonHeaderColumns(*this);
    // Without a configuration the edition counts as 1, so SP_WYSYLKI is left out of the statement;
    // only editions 2 and 3 write it.
    const int edition = getConfiguration() ? getConfiguration()->editionType() : 1;
    if (edition == 2 || edition == 3)
        columns.append({QStringLiteral("SP_WYSYLKI"), head.getRegistration()});
    columns.append({QStringLiteral("IN_SPRZED"), sign.sellerPerson});
    columns.append({QStringLiteral("IN_NAB"), sign.getInNab()});
    // For any other kind the weight and terms given to the constructor stay in memory: their
    // columns are not named here, so this list carries no value for them.
    if (types.kind == 12) {
        columns.append({QStringLiteral("WAGA"), m_waga});
        columns.append({QStringLiteral("WARUNKI"), m_warunki});
    }
    appendRemarks(columns, sign);

    columns += storedRateColumns(money);
    // The lines refer to the header by its number, so the header goes first. If it fails, the &&
    // skips the lines and the false answer goes back to saveStoredDocument through the callback,
    // with error passed along to both calls.
    return writeDocumentRow(db, s_table, s_number, m_number, columns, inserting, error)
           && replaceStoredLines(db, list, QStringLiteral("WYST_POZYCJE_PROFORMA"), s_number,
                                 m_number, error);
}

bool fakturaProForma::locate(const QString &number, bool showMessage)
{
    return locateHeaderRow(s_table, s_number, number, showMessage,
                           s_source + QStringLiteral("::locate"));
}

bool fakturaProForma::Q_locate(const QString &number, bool showMessage)
{
    TFormDatabase *module = formDatabase();
    // The list query belongs to the form module, which may not exist; a null then stands in for
    // the query and locateListRow is still called.
    return locateListRow(module ? module->Q_Faktury_proforma() : nullptr, s_number, number,
                         showMessage, s_source + QStringLiteral("::Q_locate"));
}
