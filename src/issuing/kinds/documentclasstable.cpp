/*
 * Maps each document class to a function that builds the matching object from the collected parts,
 * and registers these functions with the factory. A creator makes a temporary header, passes it
 * with the parts to one constructor and returns the result as an IMainDocument pointer. The header
 * must outlive the constructor call, which is why it sits in a scoped holder. Constructors that
 * take the same arguments share a template; the others have a function of their own, because the
 * order or number of arguments differs.
 */
#include "documentclasstable.h"

#include "advancedocument.h"
#include "billdocument.h"
#include "correctiondocument.h"
#include "eudocuments.h"
#include "foreigninvoicedocument.h"
#include "invoicedocument.h"
#include "orderdocument.h"
#include "receiptdocument.h"
#include "rrdocuments.h"

#include <auxdocs/wydanie.h>
#include <documents/documentheader.h>
#include <documents/fakturaproforma.h>
#include <documents/fakturazak.h>

namespace {

// The header of the parts for one constructor; the documents hold their own
// reference, the creator's ends with this object.
class PartsHeader
{
public:
    // Takes over the reference that newDocumentHeader() hands out; the destructor gives back
    // exactly that one.
    explicit PartsHeader(const DocumentParts &parts) : m_header(newDocumentHeader(parts)) {}
    // Runs when the creator returns, after the document has been constructed, and also when the
    // constructor throws, so the creator's reference is given up on either path.
    ~PartsHeader() { m_header->release(); }
    // A copy would release the same header a second time. Deleting the copy operations also leaves
    // the class without implicit moves.
    PartsHeader(const PartsHeader &) = delete;
    PartsHeader &operator=(const PartsHeader &) = delete;

    // Left implicit on purpose of use: make_unique forwards the PartsHeader itself, and it turns
    // into a pointer only where the document's constructor expects one. An explicit operator would
    // not compile there.
    operator documentHeader *() const { return m_header; }

private:
    documentHeader *m_header;
};

using Made = std::unique_ptr<IMainDocument>;

// Number, items, seller, buyer, signature, header and recipient.
template <typename Document>
Made createWithRecipient(const documentTypes &, const DocumentParts &parts)
{
    // A named local, so that it is destroyed only after the return value has been built.
    PartsHeader header(parts);
    return std::make_unique<Document>(parts.number, parts.items, parts.seller, parts.buyer,
                                      parts.documentSignature, header, parts.recipient);
}

// Number, items, seller, buyer, signature and header: the farmer's RR invoice
// and the foreign invoices name no recipient.
template <typename Document>
Made createWithoutRecipient(const documentTypes &, const DocumentParts &parts)
{
    PartsHeader header(parts);
    return std::make_unique<Document>(parts.number, parts.items, parts.seller, parts.buyer,
                                      parts.documentSignature, header);
}

// Every correction gets the lines before and after, and the recipient.
template <typename Correction>
Made createCorrection(const documentTypes &, const DocumentParts &parts)
{
    PartsHeader header(parts);
    // The corrected number is trimmed, so " 12/2024 " reaches the document as "12/2024". The items
    // after the correction come before the original ones; swapping the two would reverse the
    // correction.
    auto correction = std::make_unique<Correction>(
            parts.number, parts.correctedNumber.trimmed(), parts.items, parts.originalItems,
            header, parts.seller, parts.buyer, parts.recipient, parts.documentSignature,
            parts.correctionReason);
    // Not a constructor argument, so it is set afterwards, and only when the parts carry a value;
    // otherwise the correction keeps its own default.
    if (parts.correctionOpenedFrom)
        correction->setOpenedFrom(*parts.correctionOpenedFrom);
    // The pointer to the concrete type is moved into the interface pointer here, so ownership
    // passes to the caller without a cast.
    return correction;
}

Made createInvoice(const documentTypes &, const DocumentParts &parts)
{
    // Has its own function because the invoice takes showBalance after the recipient, which the
    // shared template does not pass.
    PartsHeader header(parts);
    return std::make_unique<InvoiceDocument>(parts.number, parts.items, parts.seller,
                                             parts.buyer, parts.documentSignature, header,
                                             parts.recipient, parts.showBalance);
}

// Here the recipient follows the buyer directly, unlike in createWithRecipient. Both parameters
// are Purchaser pointers, so swapping them would still compile and print the parties in each
// other's place.
Made createBill(const documentTypes &, const DocumentParts &parts)
{
    PartsHeader header(parts);
    return std::make_unique<BillDocument>(parts.number, parts.items, parts.seller, parts.buyer,
                                          parts.recipient, parts.documentSignature, header);
}

// The pro forma of every kind is saved through one class; only the export
// invoice's carries weight and terms (the factory clears them for the rest).
Made createProForma(const documentTypes &, const DocumentParts &parts)
{
    PartsHeader header(parts);
    return std::make_unique<fakturaProForma>(parts.number, parts.items, parts.seller,
                                             parts.buyer, parts.documentSignature, header,
                                             parts.recipient, parts.parcelWeight,
                                             parts.deliveryTerms);
}

// A purchase is built without signature or recipient, so neither of these parts reaches the
// document even when it is filled in.
Made createPurchase(const documentTypes &, const DocumentParts &parts)
{
    PartsHeader header(parts);
    return std::make_unique<fakturaZak>(parts.number, parts.items, parts.seller, parts.buyer,
                                        header);
}

// Takes the same arguments in the same order as the pro forma, but builds the export invoice
// class.
Made createExport(const documentTypes &, const DocumentParts &parts)
{
    PartsHeader header(parts);
    return std::make_unique<ExportInvoiceDocument>(
            parts.number, parts.items, parts.seller, parts.buyer, parts.documentSignature, header,
            parts.recipient, parts.parcelWeight, parts.deliveryTerms);
}

// The advance holder spreads the advance over the rates of the lines; the
// document owns it.
Made createAdvance(const documentTypes &, const DocumentParts &parts)
{
    // The holder created below is a temporary that moves into the document, so nothing here has to
    // free it. The base number is trimmed like a correction's number.
    PartsHeader header(parts);
    return std::make_unique<AdvanceDocument>(
            std::make_unique<advanceDocumentItems>(parts.items, parts.previousAdvancesPaid),
            parts.number, parts.seller, parts.buyer, parts.documentSignature, header,
            parts.recipient, parts.advanceBaseNumber.trimmed());
}

// The order's constructor puts the recipient before the header and the signature after it,
// followed by three texts that belong to orders: remarks, seller information and title.
Made createOrder(const documentTypes &, const DocumentParts &parts)
{
    PartsHeader header(parts);
    return std::make_unique<OrderDocument>(parts.number, parts.items, parts.seller, parts.buyer,
                                           parts.recipient, header, parts.documentSignature,
                                           parts.orderRemarks, parts.sellerInformation,
                                           parts.orderTitle);
}

// A goods issue of its own (variant 1) under the tab's goods-issue title.
Made createGoodsIssue(const documentTypes &, const DocumentParts &parts)
{
    PartsHeader header(parts);
    return std::make_unique<wydanie>(parts.number, parts.goodsIssueTitle, 1, parts.items,
                                     parts.seller, parts.buyer, parts.documentSignature, header,
                                     parts.goodsIssuePrices, parts.additionalText);
}

} // namespace

// The reference stays valid after the call, since the table is a static local built once, on the
// first call, and not changed afterwards.
const std::vector<DocumentClassEntry> &documentClassTable()
{
    // Rows may share a creator: invoice and bill corrections both become CorrectionDocument, which
    // tells them apart by the kind of the lines when printing, and the three foreign classes all
    // become ForeignInvoiceDocument. Creators ignore their documentTypes argument; it is there to
    // give them one common signature.
    static const std::vector<DocumentClassEntry> table = {
        {DocumentClass::Faktura, createInvoice},
        {DocumentClass::FakturaProForma, createProForma},
        {DocumentClass::FakturaKoryg, createCorrection<CorrectionDocument>},
        {DocumentClass::Rachunek, createBill},
        {DocumentClass::RachunekKoryg, createCorrection<CorrectionDocument>},
        {DocumentClass::FakturaRLegacy, createWithRecipient<LegacyRrInvoiceDocument>},
        {DocumentClass::FakturaRKorygLegacy, createCorrection<LegacyRrCorrectionDocument>},
        {DocumentClass::FakturaZal, createAdvance},
        {DocumentClass::Paragon, createWithRecipient<ReceiptDocument>},
        {DocumentClass::FakturaU, createWithRecipient<EuInvoiceDocument>},
        {DocumentClass::FakturaUnijnaKoryg, createCorrection<EuCorrectionDocument>},
        {DocumentClass::FakturaZak, createPurchase},
        {DocumentClass::FakturaE, createExport},
        {DocumentClass::Zlecenie, createOrder},
        {DocumentClass::Wydanie, createGoodsIssue},
        {DocumentClass::InvoiceGb, createWithoutRecipient<ForeignInvoiceDocument>},
        {DocumentClass::Rechnung, createWithoutRecipient<ForeignInvoiceDocument>},
        {DocumentClass::InvoiceIe, createWithoutRecipient<ForeignInvoiceDocument>},
        {DocumentClass::FakturaRR, createWithoutRecipient<RrInvoiceDocument>},
        {DocumentClass::FakturaRRKoryg, createCorrection<RrCorrectionDocument>},
    };
    return table;
}

void registerDocumentClasses(DocumentFactory &factory)
{
    // Registration follows the table alone, so a new document class needs just a row above. A
    // class without a row gets no creator from here.
    for (const DocumentClassEntry &entry : documentClassTable())
        factory.registerCreator(entry.documentClass, entry.create);
}
