/*
 * Builds the advance-invoice document and registers its creator under DocumentClass::FakturaZal.
 * The creator wraps the issued items together with the advances already paid, and the document
 * owns that wrapper for its whole life. Printing first opens the earlier advances and only then
 * puts together the printout.
 */
#include "advancedocument.h"

#include "billdocument.h"

#include <documents/documentheader.h>
#include <printing/fakturazalprintout.h>

// The base is initialised before m_holder, so it receives the raw pointer while advance still owns
// the items; the move afterwards changes the owner, not the address.
AdvanceDocument::AdvanceDocument(std::unique_ptr<advanceDocumentItems> advance,
                                 const QString &number, Vendor *seller, Purchaser *buyer,
                                 signature *sign, documentHeader *header, Purchaser *recipient,
                                 const QString &previousNumber)
    : fakturaZal(number, advance.get(), seller, buyer, sign, header, recipient, previousNumber)
    , m_holder(std::move(advance))
{
}

std::pair<bool, QString> AdvanceDocument::print(int mode)
{
    // The earlier advances are read for the printout below, so a failed opening ends here with
    // false and no text.
    if (!openAdvances())
        return {false, QString()};
    fakturaZalPrintout printout(printoutDataOf(*this), advance(), earlierAdvances());
    return printout.prepare(mode);
}

void registerAdvanceDocument(DocumentFactory &factory)
{
    factory.registerCreator(
        DocumentClass::FakturaZal,
        [](const documentTypes &, const DocumentParts &parts) -> std::unique_ptr<IMainDocument> {
            auto *header = new documentHeader(
                parts.placeOfIssue, parts.paymentForm, parts.paymentTerm, parts.issueDate,
                parts.paymentDate, parts.saleDate, parts.orderNumber, parts.additionalText,
                parts.economicEvent, parts.taxBookColumn, parts.registration);
            auto document = std::make_unique<AdvanceDocument>(
                std::make_unique<advanceDocumentItems>(parts.items, parts.previousAdvancesPaid),
                parts.number, parts.seller, parts.buyer, parts.documentSignature, header,
                parts.recipient, parts.advanceBaseNumber.trimmed());
            // Must follow the construction above, which uses the raw header pointer.
            header->release();
            return document;
        });
}
