#pragma once

#include "iamendingdocument.h"

// The corrections of sales-side documents (sales invoices, receipts, bills,
// advance and EU invoices) in FAKTURY_KORYG with their lines after the
// correction in WYST_POZYCJE_KORYG. The base of the sales correction
// printouts.
class ISalesAmendingDocument : public IAmendingDocument
{
public:
    ISalesAmendingDocument(const QString &number, const QString &correctedNumber,
                           IdocumentItems *itemsAfter, IdocumentItems *itemsBefore,
                           documentHeader *header, Vendor *seller, Purchaser *buyer,
                           Purchaser *receiver, signature *sign, const QString &reason);

    bool save(bool ask) override;
    bool read(const QString &number, bool showMessage) override;

    static bool locate(const QString &number, bool showMessage);
    // Makes the correction the current row of the corrections list query.
    static bool Q_locate(const QString &number, bool showMessage);
    // Whether a sales correction names the document (exact).
    static bool isAmendingDocumentExist(const QString &correctedNumber);
};
