#pragma once

#include "correctiondocument.h"

#include <documents/iamendingdocument.h>
#include <documents/ifaktura.h>
#include <documents/ireversedinvoice.h>

// The VAT RR invoices: the firm (the document's seller) buys farm produce
// from a lump-sum farmer (its buyer), who stands in the seller's place on
// paper. The current kinds 32 and 33 (with the fund levy) are stored with
// the purchase invoices in ZAKUPOWE, the old kinds 5 and 9 with the sales
// invoices in FAKTURY; both print from template 5.
class RrInvoiceDocument : public IReversedInvoice
{
public:
    RrInvoiceDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                      Purchaser *buyer, signature *sign, documentHeader *header);

    std::pair<bool, QString> print(int mode) override;
};

class LegacyRrInvoiceDocument : public IFaktura
{
public:
    LegacyRrInvoiceDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                            Purchaser *buyer, signature *sign, documentHeader *header,
                            Purchaser *receiver);

    std::pair<bool, QString> print(int mode) override;
};

// A correction of an RR invoice of the current kinds: stored in
// FAKTURY_KORYG_RR with its lines after the correction in
// WYST_POZYCJE_KORYG_RR and numbered in its own family ("/RR/KOR"); the
// corrected invoice is in ZAKUPOWE (correction target 3). Printed from
// template 3 with the farmer in the seller's place.
class RrCorrectionDocument : public IAmendingDocument
{
public:
    using IAmendingDocument::IAmendingDocument;

    bool save(bool ask) override;
    bool read(const QString &number, bool showMessage) override;
    std::pair<bool, QString> print(int mode) override;

    // Whether FAKTURY_KORYG_RR holds the number; message 61 when not and asked.
    static bool locate(const QString &number, bool showMessage);
    // Whether an RR correction names the invoice.
    static bool isAmendingDocumentExist(const QString &correctedNumber);
};

// A correction of an RR invoice of the old kinds (5, 9): stored like the
// sales corrections, printed from template 3 with the blocks as stored.
class LegacyRrCorrectionDocument : public CorrectionDocument
{
public:
    using CorrectionDocument::CorrectionDocument;

    std::pair<bool, QString> print(int mode) override;
};
