/*
 * Turns a correction into printable data and registers one creator for both correction classes.
 * print() gathers the general document data, adds the correction's own through correctionDataOf(),
 * and hands both to the printout that suits the kind of the items.
 */
#include "correctiondocument.h"

#include "billdocument.h"

#include <documents/documentheader.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <printing/fakturakoryg.h>
#include <printing/rachunekkoryg.h>

// Works on the interface alone, so it serves any amending document, not just CorrectionDocument.
CorrectionPrintoutData correctionDataOf(IAmendingDocument &correction)
{
    // Comes first because the settlement amount and label are read from the same object below.
    correction.computeSettlement();
    CorrectionPrintoutData data;
    data.itemsBefore = correction.itemsBefore();
    data.correctedNumber = correction.correctedNumber();
    data.correctedIssueDate = correction.originalIssueDate();
    data.reason = correction.reason();
    data.settlementAmount = correction.settlementAmount();
    data.settlementLabel = correction.settlementLabel();
    data.paidBefore = correction.paidBefore();
    data.correctionTarget = correction.correctionTarget();
    return data;
}

CorrectionPrintoutData CorrectionDocument::correctionData()
{
    return correctionDataOf(*this);
}

std::pair<bool, QString> CorrectionDocument::print(int mode)
{
    PrintoutData data = printoutDataOf(*this);
    // Kind 4 prints as a bill correction, every other kind as an invoice correction. Only one
    // branch runs, so data is moved from once.
    if (items()->types().kind == 4) {
        rachunekKoryg printout(std::move(data), correctionData());
        return printout.prepare(mode);
    }
    fakturaKoryg printout(std::move(data), correctionData());
    return printout.prepare(mode);
}

// The type argument is ignored: both classes get the same object, and the difference shows only
// when print() looks at the kind.
static std::unique_ptr<IMainDocument> createCorrection(const documentTypes &,
                                                       const DocumentParts &parts)
{
    auto *header = new documentHeader(
        parts.placeOfIssue, parts.paymentForm, parts.paymentTerm, parts.issueDate,
        parts.paymentDate, parts.saleDate, parts.orderNumber, parts.additionalText,
        parts.economicEvent, parts.taxBookColumn, parts.registration);
    auto document = std::make_unique<CorrectionDocument>(
        parts.number, parts.correctedNumber.trimmed(), parts.items, parts.originalItems, header,
        parts.seller, parts.buyer, parts.recipient, parts.documentSignature,
        parts.correctionReason);
    // Gives up the creator's hold on the header only after the document has been built with it.
    header->release();
    return document;
}

void registerCorrectionClasses(DocumentFactory &factory)
{
    factory.registerCreator(DocumentClass::RachunekKoryg, createCorrection);
    factory.registerCreator(DocumentClass::FakturaKoryg, createCorrection);
}
