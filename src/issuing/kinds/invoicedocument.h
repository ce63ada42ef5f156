#pragma once

#include <documents/ifaktura.h>

#include <printing/printoutdata.h>

// An ordinary VAT invoice (kinds 0, 1, 2, 3, 10 and 14) as one document
// object: stored in FAKTURY through IFaktura, printed from template 0
// "Faktura" with the buyer's balance when the tab asks for it.
class InvoiceDocument : public IFaktura
{
public:
    InvoiceDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                    Purchaser *buyer, signature *sign, documentHeader *header,
                    Purchaser *receiver, bool showBalance);

    // Modes of the report host: 0 preview, 1 print, 2 PDF, 3 PDF for e-mail.
    std::pair<bool, QString> print(int mode) override;

    // What the printout shows: the parts, the kind as stored (a large
    // simplified invoice prints as an ordinary one) and the balance.
    PrintoutData printoutData() const;
};
