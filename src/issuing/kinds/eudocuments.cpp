/*
 * Prints intra-EU invoices, their corrections and export invoices in the print language of their
 * lines. Each print method takes its data from printoutDataInLanguage, which starts with the
 * common printout data and replaces the texts that depend on the language, then hands it to its
 * own printout and returns the result of prepare for the given mode.
 */
#include "eudocuments.h"

#include "billdocument.h"
#include "correctiondocument.h"

#include <documents/documentheader.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>
#include <documents/signature.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <printing/fakturaeprintout.h>
#include <printing/fakturau.h>
#include <printing/fakturaunijnakoryg.h>

PrintoutData printoutDataInLanguage(const IMainDocument &document)
{
    // The common data must come first, as the assignments below overwrite single texts in it.
    // Whatever they don't name, the receiver's block included, stays as printoutDataOf left it.
    PrintoutData data = printoutDataOf(document);
    const int language = document.items()->types().printLanguage;
    data.seller.documentText = document.seller()->getDocumentText(language);
    // Reads the print settings through a pointer, so they must exist before a printout is made.
    data.buyer.documentText =
            document.buyer()->getDocumentText(getPrintSettings()->swift, language);
    documentHeader &head = *document.header();
    data.header.paymentTermText = head.paymentTermText(true, language);
    data.header.paymentForm = head.paymentFormText(language);
    data.signature.remarks = document.getSignature()->getUwagi(language);
    return data;
}

// The closing false is the balance flag that InvoiceDocument takes from its caller; here it is
// fixed as off.
EuInvoiceDocument::EuInvoiceDocument(const QString &number, IdocumentItems *items,
                                     Vendor *seller, Purchaser *buyer, signature *sign,
                                     documentHeader *header, Purchaser *receiver)
    : IFaktura(number, items, seller, buyer, sign, header, receiver, false)
{
}

std::pair<bool, QString> EuInvoiceDocument::print(int mode)
{
    return fakturaU(printoutDataInLanguage(*this)).prepare(mode);
}

// The correction data is fetched separately, so the language replacements reach only the common
// part of the printout.
std::pair<bool, QString> EuCorrectionDocument::print(int mode)
{
    return fakturaUnijnaKoryg(printoutDataInLanguage(*this), correctionDataOf(*this))
            .prepare(mode);
}

std::pair<bool, QString> ExportInvoiceDocument::print(int mode)
{
    return fakturaEPrintout(printoutDataInLanguage(*this), {weight(), deliveryTerms()})
            .prepare(mode);
}
