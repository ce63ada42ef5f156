/*
 * Stores foreign invoices in FAKTURY_ZAGR with their lines in WYST_POZYCJE_ZAGR and finds them by
 * number. The steps of saving and searching are left to shared helpers, which receive the table,
 * the key column and a name for the log; what is particular to these invoices is the set of header
 * columns that post puts together. save passes post on as a callback, to be run with the database
 * and the choice between insert and update.
 */
#include "iforeigndocument.h"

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
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

namespace {

const QString s_table = QStringLiteral("FAKTURY_ZAGR");
// The searches append their own function name to this text.
const QString s_source =
    QStringLiteral("BrindelCode\\reports\\IForeignDocument IForeignDocument");
const QString s_number = QStringLiteral("NR_FAKTURY");

} // namespace

IForeignDocument::IForeignDocument(const QString &number, IdocumentItems *items,
                                   Vendor *seller, Purchaser *buyer, signature *sign,
                                   documentHeader *header)
    : IMainDocument(number, items, header, seller, buyer, sign)
{
}

bool IForeignDocument::save(bool ask)
{
    // Lines taken over from goods-issue notes leave stock here too: the notes
    // themselves do not move it.
    return saveSalesDocument(*this, ask, s_table, s_number, s_source,
                             [this](QSqlDatabase &db, bool inserting, QString *error) {
                                 // The lambda reaches the private post through this, which the
                                 // helper could not call itself.
                                 return post(db, inserting, error);
                             });
}

bool IForeignDocument::post(QSqlDatabase &db, bool inserting, QString *error)
{
    IdocumentItems &list = *items();
    const currency &money = list.getCurrency();
    const documentTypes &types = list.types();
    const signature &sign = *getSignature();

    // ITYPGB is shared: country 0 keeps vatVariant there and country 2 irelandVariant, so a stored
    // value can be read only together with KRAJ.
    HeaderColumns columns = {
        {s_number, m_number},
        {QStringLiteral("KURSZ"), money.getTable()},
        {QStringLiteral("KRAJ"), int(types.foreignCountry)},
    };
    // A German invoice has no variant: an overwritten row keeps what it had.
    if (types.foreignCountry == 0)
        columns.append({QStringLiteral("ITYPGB"), int(types.vatVariant)});
    else if (types.foreignCountry == 2)
        columns.append({QStringLiteral("ITYPGB"), int(types.irelandVariant)});
    // A remarks picture is never stored with a foreign invoice.
    const QString remarks =
        sign.getUwagiType() == signature::RemarksText ? sign.getUwagi(0) : QString();
    // UWAGI is written in every case, unlike ITYPGB: overwriting with remarks of another type than
    // text clears the remarks stored before.
    columns += HeaderColumns{
        {QStringLiteral("IN_SPRZED"), sign.sellerPerson},
        {QStringLiteral("IN_NAB"), sign.getInNab()},
        {QStringLiteral("UWAGI"), remarks},
        {QStringLiteral("MIES_SP"), getPrintSettings()->miesiacDostawy ? 1 : 0},
    };
    columns += commonHeaderColumns(*this);
    columns += storedRateColumns(money);
    return writeHeaderAndLines(db, s_table, s_number, m_number, columns, inserting, list,
                               QStringLiteral("WYST_POZYCJE_ZAGR"), error);
}

bool IForeignDocument::locate(const QString &number, bool showMessage)
{
    return locateHeaderRow(s_table, s_number, number, showMessage,
                           s_source + QStringLiteral("::locate"));
}

bool IForeignDocument::Q_locate(const QString &number, bool showMessage)
{
    TFormDatabase *module = formDatabase();
    // Without a database module the helper is given nullptr in place of a list.
    return locateListRow(module ? module->Q_Zagraniczne() : nullptr, s_number, number,
                         showMessage, s_source + QStringLiteral("::Q_locate"));
}
