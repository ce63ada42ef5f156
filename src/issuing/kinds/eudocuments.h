#pragma once

#include <documents/fakturae.h>
#include <documents/ifaktura.h>
#include <documents/isalesamendingdocument.h>

#include <printing/printoutdata.h>

// What the printout of a document shows with the parties' blocks, the payment
// form and term and the remarks in the print language of its lines; the
// receiver's block stays Polish.
PrintoutData printoutDataInLanguage(const IMainDocument &document);

// An intra-EU invoice (kind 8): stored in FAKTURY like the sales invoices,
// printed on the bilingual template.
class EuInvoiceDocument : public IFaktura
{
public:
    EuInvoiceDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                      Purchaser *buyer, signature *sign, documentHeader *header,
                      Purchaser *receiver);

    // Modes of the report host: 0 preview, 1 print, 2 PDF, 3 PDF for e-mail.
    std::pair<bool, QString> print(int mode) override;
};

// A correction of an intra-EU invoice: stored as a sales correction, printed
// on the bilingual correction template.
class EuCorrectionDocument : public ISalesAmendingDocument
{
public:
    using ISalesAmendingDocument::ISalesAmendingDocument;

    std::pair<bool, QString> print(int mode) override;
};

// An export invoice (kind 12) with its printout in the print language.
class ExportInvoiceDocument : public fakturaE
{
public:
    using fakturaE::fakturaE;

    std::pair<bool, QString> print(int mode) override;
};
