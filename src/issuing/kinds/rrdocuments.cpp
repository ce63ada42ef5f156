/*
 * Prints VAT RR invoices and their corrections, and binds the current corrections to their own
 * pair of tables. Each print method collects the document's data, hands it to a printout object
 * and returns what prepare answers for the mode. The current kinds go through farmerPaidData
 * first, which replaces the printed account with the farmer's; the old kinds print the data as
 * collected. Saving, reading and looking up a current correction add only the table names to the
 * work of the base class.
 */
#include "rrdocuments.h"

#include "billdocument.h"
#include "documentfactory.h"

#include <documents/documentheader.h>
#include <documents/printsettings.h>
#include <masterdata/purchaser.h>
#include <printing/fakturakr.h>
#include <printing/fakturarr.h>

namespace {

const QString s_headerTable = QStringLiteral("FAKTURY_KORYG_RR");
const QString s_itemTable = QStringLiteral("WYST_POZYCJE_KORYG_RR");

// The printout data of a current-kind RR document: the account printed is
// the farmer's own, the one the firm pays to.
PrintoutData farmerPaidData(const IMainDocument &document)
{
    PrintoutData data = printoutDataOf(document);
    // The buyer is used without a null check, so a document must have one before it is printed.
    data.account = document.buyer()->getBankText(getPrintSettings()->swift);
    return data;
}

} // namespace

RrInvoiceDocument::RrInvoiceDocument(const QString &number, IdocumentItems *items,
                                     Vendor *seller, Purchaser *buyer, signature *sign,
                                     documentHeader *header)
    : IReversedInvoice(number, items, seller, buyer, sign, header, nullptr)
{
}

std::pair<bool, QString> RrInvoiceDocument::print(int mode)
{
    PrintoutData data = farmerPaidData(*this);
    // The second account comes from printoutDataOf, not from the farmer, so it is emptied to leave
    // the farmer's as the only one printed.
    data.account2.clear();
    fakturaRR printout(std::move(data));
    return printout.prepare(mode);
}

LegacyRrInvoiceDocument::LegacyRrInvoiceDocument(const QString &number, IdocumentItems *items,
                                                 Vendor *seller, Purchaser *buyer,
                                                 signature *sign, documentHeader *header,
                                                 Purchaser *receiver)
    : IFaktura(number, items, seller, buyer, sign, header, receiver, false)
{
}

std::pair<bool, QString> LegacyRrInvoiceDocument::print(int mode)
{
    fakturaRLegacy printout(printoutDataOf(*this));
    return printout.prepare(mode);
}

bool RrCorrectionDocument::save(bool ask)
{
    // The base class must be named: the save declared in this class hides the base overload that
    // takes table names, and an unqualified call would not compile. The same holds for locate and
    // isAmendingDocumentExist below.
    return IAmendingDocument::save(s_headerTable, s_itemTable, ask);
}

bool RrCorrectionDocument::read(const QString &number, bool showMessage)
{
    return load(s_headerTable, number, showMessage);
}

bool RrCorrectionDocument::locate(const QString &number, bool showMessage)
{
    return IAmendingDocument::locate(s_headerTable, number, showMessage);
}

bool RrCorrectionDocument::isAmendingDocumentExist(const QString &correctedNumber)
{
    return IAmendingDocument::isAmendingDocumentExist(s_headerTable, correctedNumber);
}

std::pair<bool, QString> RrCorrectionDocument::print(int mode)
{
    // The final true goes with the farmer standing in the seller's place; the old kinds pass false
    // and keep the blocks as stored.
    fakturaKR printout(farmerPaidData(*this), correctionDataOf(*this), true);
    return printout.prepare(mode);
}

std::pair<bool, QString> LegacyRrCorrectionDocument::print(int mode)
{
    fakturaKR printout(printoutDataOf(*this), correctionData(), false);
    return printout.prepare(mode);
}
