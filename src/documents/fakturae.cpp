/*
 * Saves a document with its header in FAKTURY_EXPO and its lines in WYST_POZYCJE_EXPO, and finds
 * it again by number. Saving goes through the shared sales routine, which is handed post() as the
 * step that writes this document's rows. post() gathers the header columns from the item list,
 * header, parties and signature, then passes them on with the lines. The two locate methods differ
 * in where they look: one is given the table name, the other the data module's list query.
 */
#include "fakturae.h"

#include "currency.h"
#include "documentheader.h"
#include "documenttypes.h"
#include "headerrow.h"
#include "idocumentitems.h"
#include "signature.h"
#include "storedrate.h"

#include <database/tformdatabase.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

namespace {

const QString s_table = QStringLiteral("FAKTURY_EXPO");
const QString s_number = QStringLiteral("NR_F_EXPO");
const QString s_source = QStringLiteral("BrindelCode\\reports\\RepFakturaE fakturaE");

} // namespace

fakturaE::fakturaE(const QString &number, IdocumentItems *items, Vendor *seller,
                   Purchaser *buyer, signature *sign, documentHeader *header,
                   Purchaser *receiver, const QString &weight, const QString &deliveryTerms)
    : IMainDocument(number, items, header, seller, buyer, receiver, sign)
    , m_weight(weight)
    , m_deliveryTerms(deliveryTerms)
{
}

bool fakturaE::save(bool ask)
{
    // The lambda holds this object by pointer, so the document must outlive the call.
    return saveSalesDocument(*this, ask, s_table, s_number, s_source,
                             [this](QSqlDatabase &db, bool inserting, QString *error) {
                                 return post(db, inserting, error);
                             });
}

bool fakturaE::post(QSqlDatabase &db, bool inserting, QString *error)
{
    // Items, header and signature are dereferenced unchecked and must be set before saving; only
    // the receiver may be missing, which stores an empty ID_ODBIORCY.
    IdocumentItems &list = *items();
    const currency &money = list.getCurrency();
    documentHeader &head = *header();
    const signature &sign = *getSignature();
    const QString code = money.getCode(true);
    HeaderColumns columns = {
        {s_number, m_number},
        {QStringLiteral("ID_ODBIORCY"), receiver() ? receiver()->getIdent() : QString()},
        recipientVersionColumn(*this),
        {QStringLiteral("MIEJSCE_WYST"), head.getPlaceOfIssue()},
        // The export table keeps no payments nor basis, and PLN as "zł".
        {QStringLiteral("WALUTA"), code.isEmpty() || code == QLatin1String("PLN")
                                           ? QStringLiteral("zł") : code},
        {QStringLiteral("JEZYK"), int(list.types().printLanguage)},
        {QStringLiteral("WARUNKI"), m_deliveryTerms},
        {QStringLiteral("WAGA"), m_weight},
        {QStringLiteral("IN_SPRZED"), sign.sellerPerson},
        {QStringLiteral("IN_NAB"), sign.getInNab()},
    };
    columns += partyDateAndTotalColumns(*this);
    columns += storedRateColumns(money);
    // The number goes in twice, as a column of the row and as the key that selects it.
    return writeHeaderAndLines(db, s_table, s_number, m_number, columns, inserting, list,
                               QStringLiteral("WYST_POZYCJE_EXPO"), error);
}

bool fakturaE::locate(const QString &number, bool showMessage)
{
    return locateHeaderRow(s_table, s_number, number, showMessage,
                           s_source + QStringLiteral("::locate"));
}

bool fakturaE::Q_locate(const QString &number, bool showMessage)
{
    TFormDatabase *module = formDatabase();
    // With no data module installed a null query is passed on instead of dereferencing the module.
    return locateListRow(module ? module->Q_Faktury_expo() : nullptr, s_number, number,
                         showMessage, s_source + QStringLiteral("::Q_locate"));
}
